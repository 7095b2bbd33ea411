// Inkwick: keeps a person's expenses in plain-text ledger files.
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/program_arguments.h"
#include "menu/main_menu.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments = inkwick::platform::program_arguments(argc, argv);
  // Any argument at all selects the command line, and its result becomes the exit status; the
  // menu's console and file system are then not set up.
  if (!arguments.empty()) return inkwick::cli::run_command_line(arguments);
  const auto console = inkwick::platform::standard_console();
  const auto files = inkwick::platform::native_file_system();
  if (!files) {
    // Nowhere to keep files.
    console->report(inkwick::platform::explanation(files.failure()));
    return 1;
  }
  // The first star takes the value out of the result, which is allowed only after the check above.
  inkwick::menu::run_program(*console, **files);
  return 0;
}
