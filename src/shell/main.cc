// Inkwick: keeps a person's expenses in plain-text ledger files.
#include <cstddef>
#include <span>

#include "cli/command_line.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "shell/main_menu.h"

int main(int argc, char** argv) {
  if (argc > 1) return inkwick::cli::run_command_line(std::span<char* const>(argv + 1, static_cast<std::size_t>(argc - 1)));
  const auto console = inkwick::platform::standard_console();
  const auto files = inkwick::platform::native_file_system();
  if (!files) return 1;  // nowhere to keep files; the reason is on standard error
  inkwick::shell::run_program(*console, *files);
  return 0;
}
