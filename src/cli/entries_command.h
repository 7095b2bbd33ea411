// `inkwick entries LEDGER`: the ledger's entries, numbered as `delete` and
// `edit` name them.
#pragma once

#include "cli/command_line.h"

namespace inkwick::cli {

const CommandShape& entries_command();

}  // namespace inkwick::cli
