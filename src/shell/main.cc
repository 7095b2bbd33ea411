// Inkwick: keeps a person's expenses in plain-text ledger files.
#include "platform/console.h"
#include "platform/file_system.h"
#include "shell/main_menu.h"

int main() {
  const auto console = inkwick::platform::standard_console();
  const auto files = inkwick::platform::native_file_system();
  if (!files) return 1;  // nowhere to keep files; the reason is on standard error
  inkwick::shell::run_program(*console, *files);
  return 0;
}
