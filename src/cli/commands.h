// Every command of the command line, in the order --help lists them.
#pragma once

#include <span>
#include <string_view>

#include "cli/command_line.h"

namespace inkwick::cli {

std::span<const CommandShape* const> all_commands();

/// The command of that name; null for any other name.
const CommandShape* command_named(std::string_view name);

}  // namespace inkwick::cli
