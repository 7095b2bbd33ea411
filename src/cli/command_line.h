// The command line beside the menu: a command and its arguments, such as
// `inkwick add trip 03/14/26 Lunch 12.50`, and the --help and --version
// flags. Without arguments the program is the menu program; main() comes
// here only when there are arguments.
#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/console.h"
#include "platform/failure.h"
#include "platform/file_system.h"

namespace inkwick::cli {

/// Exit statuses of the command line.
inline constexpr int kDone = 0;
inline constexpr int kFailed = 1;      ///< no such ledger, unreadable file, entry refused
inline constexpr int kUsageError = 2;  ///< the arguments cannot be run; why is on standard error

/// An option a command takes: a flag ("--yes") or one with a value
/// ("--format csv" or "--format=csv").
struct OptionShape {
  std::string_view name;        ///< "--format"
  std::string_view value_name;  ///< "FORMAT"; empty for a flag
  std::span<const std::string_view> choices = {};  ///< the values allowed; empty: any value
};

/// What the arguments ask for, once parsed.
struct CommandLine {
  bool help = false;
  bool version = false;
  std::string_view command;                                           ///< "add"
  std::vector<std::string_view> words;                                ///< the arguments after the command
  std::vector<std::pair<std::string_view, std::string_view>> options;  ///< as given, in order; a flag's value is empty
  std::string usage_error;  ///< why the arguments cannot be run; empty when they can

  [[nodiscard]] bool has(std::string_view option) const;
  /// The value of the option given last under that name.
  [[nodiscard]] std::optional<std::string_view> value(std::string_view option) const;
  [[nodiscard]] bool yes() const { return has("--yes"); }
};

/// What a command works with: the drives and the console, whose output is
/// standard output.
struct CommandContext {
  platform::FileSystem& files;
  platform::Console& console;
};

using CommandRunner = int (*)(const CommandLine& line, CommandContext& context);

/// Any number of words.
inline constexpr std::size_t kAnyNumber = std::numeric_limits<std::size_t>::max();

/// A command: its name, its arguments and options, and what runs it. The
/// parser checks the arguments against the shape before anything runs.
struct CommandShape {
  std::string_view name;      ///< "add"
  std::string_view synopsis;  ///< "LEDGER DATE DESCRIPTION AMOUNT [--yes]"
  std::string_view summary;   ///< what it does, in a line or two for --help
  std::size_t least_words = 0;
  std::size_t most_words = 0;  ///< kAnyNumber for any
  std::span<const OptionShape> options = {};
  CommandRunner run = nullptr;
};

/// Parses the arguments that follow the program name: a command, its words
/// and its options, which may stand anywhere after it. An argument that
/// begins with "--" is an option; "--" makes every later argument a word, and
/// so is an argument with a single '-' ("-5", "-fee"), except -h and -V
/// before any command and -y where the command takes --yes.
CommandLine parse_command_line(std::span<const std::string_view> arguments);

/// Runs the command the arguments name and returns the exit status.
int run_command_line(std::span<const std::string> arguments);

/// Prints "inkwick: PROBLEM" and the pointer to --help on standard error and
/// returns kUsageError: for a word the command's shape cannot check.
int report_usage_error(platform::Console& console, std::string_view problem);

/// Tells standard error why the command failed (see platform::explanation)
/// and returns kFailed.
int report_failure(platform::Console& console, const platform::Failure& failure);

/// The same for a refusal of the command's own, which needs no reason.
int report_failure(platform::Console& console, std::string_view refusal);

/// "cannot read ADDRESS", for `reason`.
platform::Failure unreadable(const std::string& address, std::error_code reason);

/// Why no ledger file can be read at `full_address` (nothing there, or
/// something that is no regular file); none when one stands there.
std::optional<platform::Failure> no_ledger_file_at(platform::FileSystem& files, const std::string& full_address);

}  // namespace inkwick::cli
