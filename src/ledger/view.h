#pragma once

#include "platform/file_system.h"
#include "shell/dialogue.h"
#include "shell/run_state.h"

namespace inkwick::ledger {

shell::Outcome view_ledger(shell::Dialogue& dialogue, platform::FileSystem& files, shell::RunState& state);

}  // namespace inkwick::ledger
