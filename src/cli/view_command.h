// `inkwick view LEDGER`: a ledger and its subtotal, as the menu's view shows them.
#pragma once

#include "cli/command_line.h"

namespace inkwick::cli {

const CommandShape& view_command();

}  // namespace inkwick::cli
