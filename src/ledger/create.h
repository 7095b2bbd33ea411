// The create dialogue: asks a new ledger's name and folder, records the
// ledger and writes its file with the ledger header, and offers to go on to
// its entries. No ledger that already stands at the address loses its
// entries without the user's explicit word.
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
