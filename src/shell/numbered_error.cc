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
  return {};
}

}  // namespace

FileFailure file_failure(platform::FileSystem& files, std::string_view doing, const std::string& address,
                         std::error_code reason) {
  return FileFailure{doing, address, files.host_name(address), reason};
}

std::string explanation(const FileFailure& failure) {
  std::string line = "inkwick: ";
  line.append(failure.doing);
  line.push_back(' ');
  line.append(failure.address);
  if (!failure.host_name.empty()) {
    line.append(" (");
    line.append(failure.host_name);
    line.push_back(')');
  }
  line.append(": ");
  std::string reason = failure.reason.message();
  // Some hosts end their messages with a line end or a full stop.
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == '.' ||
                             reason.back() == ' ')) {
    reason.pop_back();
  }
  line.append(reason);
  return line;
}

Outcome end_with(Dialogue& dialogue, NumberedError error, const FileFailure& failure) {
  dialogue.say(message_of(error));
  dialogue.report(explanation(failure));
  dialogue.acknowledge();
  return Outcome::end_program;
}

}  // namespace inkwick::shell
