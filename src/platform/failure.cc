/*
 * Turns failures into the line that standard error is told. The program's own reasons become
 * standard error codes through a category, so they travel and print just like the system's, and
 * explanation puts together whichever parts of a failure are filled in.
 */
#include "platform/failure.h"

#include <string>

namespace inkwick::platform {
namespace {

constexpr std::string_view kProgram = "inkwick: ";

class FileProblemCategory final : public std::error_category {
 public:
  [[nodiscard]] const char* name() const noexcept override { return "inkwick file"; }

  [[nodiscard]] std::string message(int value) const override {
    switch (static_cast<FileProblem>(value)) {
      case FileProblem::not_a_regular_file:
        return "Not a regular file";
      case FileProblem::not_a_file_name:
        return "Not a name a Windows file can have";
      case FileProblem::locked_too_long:
        return "Locked by another program for too long";
      case FileProblem::no_longer_empty:
        return "Written to by another program first";
      case FileProblem::changed_while_read:
        return "Changed by another program while it was read";
      case FileProblem::appended_since:
        return "Appended to by another program since";
      case FileProblem::no_home_folder:
        return "HOME is unset or empty and the password entry names none; set HOME or INKWICK_DRIVES";
    }
    // An error code can carry any integer, so a value outside the enumeration still gets a text.
    return "Unknown problem";
  }
};

/// The host's message for `reason`, without the full stop and line end some
/// hosts end it with.
std::string reason_text(std::error_code reason) {
  std::string text = reason.message();
  // Works from the end and takes mixed endings in any order: "Access is denied.\r\n" loses '\n',
  // '\r' and then the full stop. Full stops inside the message stay.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == '.' || text.back() == ' ')) {
    text.pop_back();
  }
  return text;
}

}  // namespace

const std::error_category& file_problem_category() {
  // Error codes compare their categories by address, so there must be exactly one object; a local
  // static is also ready when other static initialisers ask for it.
  static const FileProblemCategory category;
  return category;
}

std::error_code make_error_code(FileProblem problem) {
  return {static_cast<int>(problem), file_problem_category()};
}

// Works on its own copy and adds no separator, so `outcome` has to bring its colon and space.
Failure told_after(std::string_view outcome, Failure failure) {
  failure.doing.insert(0, outcome);
  return failure;
}

std::string explanation(const Failure& failure) {
  std::string line(kProgram);
  line.append(failure.doing);
  if (!failure.address.empty()) {
    // The space belongs between two parts; with an empty `doing` the program's prefix already ends
    // in one.
    if (!failure.doing.empty()) line.push_back(' ');
    line.append(failure.address);
  }
  if (!failure.host_name.empty()) line.append(" (").append(failure.host_name).push_back(')');
  // An error code of zero counts as no reason, and the line then ends without a colon.
  if (failure.reason) line.append(": ").append(reason_text(failure.reason));
  return line;
}

}  // namespace inkwick::platform
