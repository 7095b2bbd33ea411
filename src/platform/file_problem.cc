/*
 * Lets FileProblem values travel as std::error_code: make_error_code pairs the problem's number
 * with one shared category, and that category turns the number into its sentence when the message
 * is asked for.
 */
#include <string>

#include "platform/file_system.h"

namespace inkwick::platform {
namespace {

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
    }
    // Reached by a number that is no enumerator, as an error_code can be made from any int.
    return "Unknown problem";
  }
};

}  // namespace

const std::error_category& file_problem_category() {
  // Error categories compare by address, so callers must all get this one object; a second would
  // make equal problems differ.
  static const FileProblemCategory category;
  return category;
}

std::error_code make_error_code(FileProblem problem) {
  return {static_cast<int>(problem), file_problem_category()};
}

}  // namespace inkwick::platform
