// The failures the dialogue cannot repair: a file that cannot be opened,
// read or written. Each has a numbered message; the program ends after one
// key. Standard error is told which file failed and why (see
// platform::explanation).
#pragma once

#include <string>
#include <string_view>
#include <system_error>

#include "platform/failure.h"
#include "platform/file_system.h"
#include "shell/dialogue.h"
#include "shell/run_state.h"

namespace inkwick::shell {

enum class NumberedError {
  recent_logs_not_appendable = 1,       ///< recording a new ledger
  ledger_not_creatable = 2,             ///< creating a ledger file
  recent_logs_not_readable_for_entry = 3,
  ledger_not_appendable = 4,            ///< appending an entry line
  recent_logs_not_readable_for_view = 5,
  ledger_not_readable = 6,              ///< viewing a ledger
};

/// What was being done to a file when it failed.
inline constexpr std::string_view kCannotRead = "cannot read";
inline constexpr std::string_view kCannotCreate = "cannot create";
inline constexpr std::string_view kCannotReplace = "cannot replace";
inline constexpr std::string_view kCannotAppend = "cannot append to";

/// A failure of the file at `address`, with the host's name for it.
platform::Failure file_failure(platform::FileSystem& files, std::string_view doing, const std::string& address,
                               std::error_code reason);

/// A failure the dialogue cannot repair, and the numbered error it ends with.
struct NumberedFailure {
  NumberedError error;
  platform::Failure failure;
};

/// Prints the error's message, tells standard error why, waits for the
/// acknowledgement and returns Outcome::end_program for the operation to
/// hand back to the loop.
Outcome end_with(Dialogue& dialogue, NumberedError error, const platform::Failure& failure);
Outcome end_with(Dialogue& dialogue, const NumberedFailure& failed);

}  // namespace inkwick::shell
