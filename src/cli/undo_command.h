// `inkwick undo LEDGER [--yes]`: the ledger as it was before its last change,
// with the entries added since.
#pragma once

#include "cli/command_line.h"

namespace inkwick::cli {

const CommandShape& undo_command();

}  // namespace inkwick::cli
