/*
 * Turns a failure that ends the program into a message for the user and a report with the details.
 * file_failure gathers those details, the host's name for the file among them; end_with then
 * prints, reports, waits and returns the outcome that stops the menu loop.
 */
#include "shell/numbered_error.h"

#include <string>
#include <string_view>

namespace inkwick::shell {
namespace {

std::string_view message_of(NumberedError error) {
  switch (error) {
    case NumberedError::recent_logs_not_appendable:
      return "Error #1. Inform Dorvan. Press enter.\n";
    case NumberedError::ledger_not_creatable:
      return "Error #2. Check your address. If your address is correct inform Dorvan. Press enter.\n";
    case NumberedError::recent_logs_not_readable_for_entry:
      return "Error #3. Inform Dorvan. Press enter.\n";
    case NumberedError::ledger_not_appendable:
      return "Error #4: Inform Dorvan. Press enter.\n";
    case NumberedError::recent_logs_not_readable_for_view:
      return "Error #5. Inform Dorvan. Press enter.\n";
    case NumberedError::ledger_not_readable:
      return "Error #6. Inform Dorvan. Press enter.\n";
  }
  // Reached by a value that is no enumerator. Without a default case, compilers can warn when a
  // new enumerator lacks a message.
  return {};
}

}  // namespace

platform::Failure file_failure(platform::FileSystem& files, std::string_view doing, const std::string& address,
                               std::error_code reason) {
  return {std::string(doing), address, reason, files.host_name(address)};
}

Outcome end_with(Dialogue& dialogue, NumberedError error, const platform::Failure& failure) {
  // Comes before the wait, since this text is what asks for enter.
  dialogue.say(message_of(error));
  dialogue.report(failure);
  dialogue.acknowledge();
  return Outcome::end_program;
}

Outcome end_with(Dialogue& dialogue, const NumberedFailure& failed) {
  return end_with(dialogue, failed.error, failed.failure);
}

}  // namespace inkwick::shell
