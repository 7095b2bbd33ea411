// `inkwick delete LEDGER N [--yes]`: one entry taken out of the ledger.
#pragma once

#include "cli/command_line.h"

namespace inkwick::cli {

const CommandShape& delete_command();

}  // namespace inkwick::cli
