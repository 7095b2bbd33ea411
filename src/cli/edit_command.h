// `inkwick edit LEDGER N DATE DESCRIPTION AMOUNT [--yes]`: one entry replaced
// by the line `add` would write for those answers.
#pragma once

#include "cli/command_line.h"

namespace inkwick::cli {

const CommandShape& edit_command();

}  // namespace inkwick::cli
