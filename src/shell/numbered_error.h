// The failures the dialogue cannot repair: a file that cannot be opened or
// written. Each has a numbered message; the program ends after one key.
#pragma once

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

/// Prints the error's message, waits for the acknowledgement and returns
/// Outcome::end_program for the operation to hand back to the loop.
Outcome end_with(Dialogue& dialogue, NumberedError error);

}  // namespace inkwick::shell
