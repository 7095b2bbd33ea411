#include "cli/usage.h"

#include <algorithm>
#include <string_view>

#include "cli/commands.h"
#include "platform/host_notes.h"

#ifndef INKWICK_VERSION
#error "INKWICK_VERSION names the program's version; the build sets it from the project version"
#endif

namespace inkwick::cli {
namespace {

constexpr std::string_view kUsageFirst = "Usage: inkwick\n";
// The seven blanks match the width of "Usage: ", so "inkwick" stands in the same column on each
// synopsis line.
constexpr std::string_view kUsageOther = "       inkwick ";
constexpr std::string_view kUsageFlags = "       inkwick --help | --version\n\n";

constexpr std::string_view kDescription =
    "Inkwick keeps your expenses in plain-text ledger files. Without arguments\n"
    "it starts its menu, from which you start a ledger, add dated, checked\n"
    "entries to it, view it with the subtotal of its amounts and read the help\n"
    "pages. The commands do the same from a script:\n"
    "\n";
/// Each command's summary stands beside its name, this far in at least.
constexpr std::size_t kSummaryColumn = 10;
constexpr std::string_view kCommandIndent = "  ";

constexpr std::string_view kArguments =
    "\n"
    "LEDGER is a number as list shows it, the name of a recorded ledger (in any\n"
    "case) or a full address. DATE is MM/DD/YY, or \"\" for none. AMOUNT is like\n"
    "12.50, or \"\" for none. Put -- before arguments that begin with '-'.\n"
    "FILE is a bank's statement in CSV; COL a column's number (from 1) or its\n"
    "header's name.\n"
    "\n"
    "Ledgers are recorded in C:\\Program Files\\recentLogs.txt; a new one is\n"
    "saved in c:\\program files unless you choose another folder.\n";

constexpr std::string_view kDriveCBefore = "On this computer C:\\ is the folder ";
constexpr std::string_view kEnvironmentHeading = "\nEnvironment:\n";
constexpr std::string_view kEnvironmentIndent = "  ";
constexpr std::string_view kExitStatus =
    "\nExit status: 0 done; 1 an error, such as no such ledger or an entry\n"
    "refused (nothing is written then); 2 a usage error.\n";

constexpr std::string_view kVersionBefore = "inkwick ";

/// "       inkwick NAME SYNOPSIS" for each command.
std::string synopsis_lines() {
  std::string text(kUsageFirst);
  for (const CommandShape* command : all_commands()) {
    text.append(kUsageOther).append(command->name);
    if (!command->synopsis.empty()) text.append(" ").append(command->synopsis);
    text.push_back('\n');
  }
  text.append(kUsageFlags);
  return text;
}

/// "  NAME    SUMMARY" for each command, its further lines in line with the first.
std::string command_summaries() {
  std::size_t column = kSummaryColumn;
  for (const CommandShape* command : all_commands()) {
    // The 2 keeps at least two blanks after the longest name. A name of four letters needs 2 + 4 +
    // 2 = 8, so the minimum of 10 stands; one of nine letters moves the column to 13 for all.
    column = std::max(column, kCommandIndent.size() + command->name.size() + 2);
  }
  std::string text;
  for (const CommandShape* command : all_commands()) {
    text.append(kCommandIndent).append(command->name);
    // Fills up to the column: with column 10, "view" takes 2 + 4 and gets 4 blanks.
    text.append(column - kCommandIndent.size() - command->name.size(), ' ');
    std::string_view summary = command->summary;
    for (std::size_t end = summary.find('\n'); end != std::string_view::npos; end = summary.find('\n')) {
      // The line feed is copied with its line, then a full column of blanks stands where the
      // indent and name would be. A summary of one line skips this loop and is written whole
      // below.
      text.append(summary.substr(0, end + 1)).append(column, ' ');
      summary.remove_prefix(end + 1);
    }
    text.append(summary).push_back('\n');
  }
  return text;
}

}  // namespace

std::string usage_text() {
  std::string text = synopsis_lines();
  text.append(kDescription).append(command_summaries()).append(kArguments);
  // The host may have nothing to tell about C:\; the line is then left out.
  if (const std::string drive_c = platform::drive_c_folder(); !drive_c.empty()) {
    text.append(kDriveCBefore).append(drive_c).append(".\n");
  }
  std::string_view variables = platform::environment_variables();
  if (!variables.empty()) {
    text.append(kEnvironmentHeading);
    while (!variables.empty()) {
      // One past the line feed, so each line is copied with its own. The list therefore has to end
      // in a line feed, its last line included.
      const std::size_t end = variables.find('\n') + 1;
      text.append(kEnvironmentIndent).append(variables.substr(0, end));
      variables.remove_prefix(end);
    }
  }
  text.append(kExitStatus);
  return text;
}

std::string version_text() {
  std::string text(kVersionBefore);
  text.append(INKWICK_VERSION).push_back('\n');
  return text;
}

}  // namespace inkwick::cli
