#include "cli/usage.h"

#include <string_view>

#include "platform/host_notes.h"

#ifndef INKWICK_VERSION
#error "INKWICK_VERSION names the program's version; the build sets it from the project version"
#endif

namespace inkwick::cli {
namespace {

constexpr std::string_view kSynopsis =
    "Usage: inkwick\n"
    "       inkwick list\n"
    "       inkwick view LEDGER\n"
    "       inkwick add LEDGER DATE DESCRIPTION AMOUNT [--yes]\n"
    "       inkwick export LEDGER [--format csv|journal|beancount]\n"
    "       inkwick --help | --version\n"
    "\n";

constexpr std::string_view kDescription =
    "Inkwick keeps your expenses in plain-text ledger files. Without arguments\n"
    "it starts its menu, from which you start a ledger, add dated, checked\n"
    "entries to it, view it with the subtotal of its amounts and read the help\n"
    "pages. The commands do the same from a script:\n"
    "\n"
    "  list    the recorded ledgers, one a line: number, name, full address\n"
    "  view    a ledger and its subtotal, as the menu's view shows them\n"
    "  add     checks an entry as the menu does, appends its line to the ledger\n"
    "          and prints it; --yes accepts what the menu would ask to confirm\n"
    "  export  every entry on standard output: csv (the default), a journal\n"
    "          (hledger, ledger) or beancount\n"
    "\n"
    "LEDGER is a number as list shows it, the name of a recorded ledger (in any\n"
    "case) or a full address. DATE is MM/DD/YY, or \"\" for none. AMOUNT is like\n"
    "12.50, or \"\" for none. Put -- before arguments that begin with '-'.\n"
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

}  // namespace

std::string usage_text() {
  std::string text(kSynopsis);
  text.append(kDescription);
  if (const std::string drive_c = platform::drive_c_folder(); !drive_c.empty()) {
    text.append(kDriveCBefore).append(drive_c).append(".\n");
  }
  std::string_view variables = platform::environment_variables();
  if (!variables.empty()) {
    text.append(kEnvironmentHeading);
    while (!variables.empty()) {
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
