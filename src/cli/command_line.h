// The command line beside the menu: `inkwick list | view | add | export`,
// and the --help and --version flags. Without arguments the program is the
// menu program; main() comes here only when there are arguments.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/file_system.h"

namespace inkwick::cli {

/// Exit statuses of the command line.
inline constexpr int kDone = 0;
inline constexpr int kFailed = 1;      ///< no such ledger, unreadable file, entry refused
inline constexpr int kUsageError = 2;  ///< the usage is printed on standard error

/// What the arguments ask for, once parsed.
struct CommandLine {
  bool help = false;
  bool version = false;
  bool yes = false;
  std::string_view format;            ///< export's --format; empty when not given
  std::vector<std::string_view> words;  ///< the command and its arguments
  std::string usage_error;            ///< why the arguments cannot be run; empty when they can
};

/// Parses the arguments that follow the program name. Options may stand
/// anywhere; "--" makes every later argument a word.
CommandLine parse_command_line(std::span<const std::string_view> arguments);

/// Runs the command the arguments name and returns the exit status.
int run_command_line(std::span<char* const> arguments);

/// Prints "inkwick: MESSAGE" on standard error and returns kFailed.
int report_failure(std::string_view message);

/// "WHAT: REASON", the system's reason told after what failed.
std::string cannot(std::string_view what, std::error_code reason);

/// Why no ledger file can be read at `full_address` (nothing there, or
/// something that is no regular file); empty when one stands there.
std::string no_ledger_file_at(platform::FileSystem& files, const std::string& full_address);

}  // namespace inkwick::cli
