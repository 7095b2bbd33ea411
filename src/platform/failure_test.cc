/*
 * Checks the wording of explanation, part by part and with an outcome put in front. A made-up
 * category supplies messages with the endings that hosts use, so the same results are expected on
 * every host.
 */
#include "platform/failure.h"

#include <gtest/gtest.h>

#include <string>
#include <system_error>

namespace inkwick::platform {
namespace {

/// Messages as hosts word them: some with a full stop, some with a line end
/// after it, as Windows gives them.
class HostMessages final : public std::error_category {
 public:
  [[nodiscard]] const char* name() const noexcept override { return "host"; }
  // Values 1 to 3 end in a full stop with "\r\n", a full stop alone, and a line feed alone. Any
  // other value, such as the 4 used below, gives a message with nothing to trim, which must come
  // through whole.
  [[nodiscard]] std::string message(int value) const override {
    switch (value) {
      case 1:
        return "Access is denied.\r\n";
      case 2:
        return "The system cannot find the file specified.";
      case 3:
        return "Disk full\n";
      default:
        return "No space left on device";
    }
  }
};

// An error code only points to its category, so this object has to outlive the failures that refer
// to it.
const HostMessages kHost;

// The rows leave out one part after another: without a host name there are no brackets, without an
// address no second space, without a reason no closing colon. The last row sets its reason
// straight from a FileProblem, which works because that enumeration is registered as an error code
// type.
TEST(Explanation, TellsWhatFailedWhereAndWhyOnOneLineWithoutTheHostsFullStop) {
  const struct {
    Failure failure;
    std::string line;
  } kCases[] = {
      {{.doing = "cannot read", .address = "C:\\Trip.txt", .reason = {1, kHost}},
       "inkwick: cannot read C:\\Trip.txt: Access is denied"},
      {{.doing = "cannot append to", .address = "C:\\Trip.txt", .reason = {2, kHost}, .host_name = "/home/me/Trip.txt"},
       "inkwick: cannot append to C:\\Trip.txt (/home/me/Trip.txt): The system cannot find the file specified"},
      {{.doing = "cannot read the recent-logs file", .reason = {3, kHost}},
       "inkwick: cannot read the recent-logs file: Disk full"},
      {{.doing = "cannot write", .address = "C:\\Trip.txt", .reason = {4, kHost}},
       "inkwick: cannot write C:\\Trip.txt: No space left on device"},
      {{.doing = "no ledger file at", .address = "C:\\None.txt"}, "inkwick: no ledger file at C:\\None.txt"},
      {{.doing = "no entry 5 in C:\\Trip.txt: it holds 4 entries"},
       "inkwick: no entry 5 in C:\\Trip.txt: it holds 4 entries"},
      {{.doing = "no home folder", .reason = FileProblem::no_home_folder},
       "inkwick: no home folder: HOME is unset or empty and the password entry names none; set HOME or "
       "INKWICK_DRIVES"},
  };
  // No row label is needed, as a mismatch prints both lines in full.
  for (const auto& c : kCases) EXPECT_EQ(explanation(c.failure), c.line);
}

// Only `doing` grows, to "entry 2 not deleted: cannot open"; address and reason follow it
// unchanged, and the program's prefix still comes first and once.
TEST(Explanation, AnOutcomeStandsBeforeWhatFailed) {
  const Failure failure{.doing = "cannot open", .address = "C:\\Trip.txt", .reason = {1, kHost}};
  EXPECT_EQ(explanation(told_after("entry 2 not deleted: ", failure)),
            "inkwick: entry 2 not deleted: cannot open C:\\Trip.txt: Access is denied");
}

}  // namespace
}  // namespace inkwick::platform
