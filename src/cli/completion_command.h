// `inkwick completion bash|zsh|fish`: the shell's completion script, made
// from the table of commands, so that every command, option and option value
// in the table completes, and LEDGER words complete to the recorded names.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "cli/command_line.h"

namespace inkwick::cli {

const CommandShape& completion_command();

/// The completion script for `shell` ("bash", "zsh" or "fish") over
/// `commands`; empty for any other shell.
std::string completion_script(std::string_view shell, std::span<const CommandShape* const> commands);

}  // namespace inkwick::cli
