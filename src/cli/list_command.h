// `inkwick list`: the recorded ledgers, one a line.
#pragma once

#include "cli/command_line.h"

namespace inkwick::cli {

const CommandShape& list_command();

}  // namespace inkwick::cli
