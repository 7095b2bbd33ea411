// The entry dialogue: dated, checked expense entries appended to a ledger.
#pragma once

#include "platform/file_system.h"
#include "shell/dialogue.h"
#include "shell/run_state.h"

namespace inkwick::ledger {

/// Takes the chained ledger or the user's pick, appends every entry the user
/// accepts, and on a yes to its offer sets 'V' and the chained-view flag.
/// Ends the program only through Error #3 or #4.
shell::Outcome enter_entries(shell::Dialogue& dialogue, platform::FileSystem& files, shell::RunState& state);

}  // namespace inkwick::ledger
