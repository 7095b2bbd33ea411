// The create dialogue: starts a new ledger and offers to go on to its entries.
#pragma once

#include "platform/file_system.h"
#include "shell/dialogue.h"
#include "shell/run_state.h"

namespace inkwick::ledger {

/// Asks for the name and folder until the user confirms or leaves, records
/// and creates the ledger, and on a yes to its offer sets 'N' and the
/// chained-entry flag. Ends the program only through Error #1 or #2.
shell::Outcome create_ledger(shell::Dialogue& dialogue, platform::FileSystem& files, shell::RunState& state);

}  // namespace inkwick::ledger
