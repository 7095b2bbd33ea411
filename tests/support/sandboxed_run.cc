/*
 * Empties the sandbox, moves the process into its "cwd" folder, runs the menu on scripted input
 * and then searches the sandbox for files with an unfinished last line. The working directory
 * belongs to the whole process, so runs must not overlap in threads.
 */
#include "support/sandboxed_run.h"

#include <unistd.h>

#include <fstream>
#include <iterator>

#include "platform/posix/drives.h"
#include "menu/main_menu.h"
#include "support/host_files.h"
#include "support/sandboxed_file_system.h"
#include "support/scripted_console.h"

namespace inkwick::testing {
namespace fs = std::filesystem;
namespace {

std::string files_with_partial_lines(const fs::path& folder) {
  std::string found;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    const std::string bytes = read_host_file(entry.path());
    // An empty file is not listed; one ending in a bare "\n" is.
    if (!bytes.empty() && !bytes.ends_with("\r\n")) found += entry.path().string() + "\n";
  }
  return found;
}

}  // namespace

SandboxedRun run_sandboxed(const std::string& input, const fs::path& sandbox) {
  fs::remove_all(sandbox);
  fs::create_directories(sandbox / "cwd");
  const fs::path before = fs::current_path();
  fs::current_path(sandbox / "cwd");  // relative ledger folders land inside

  ScriptedConsole console(input);
  {
    // Declared before `files`, which refers to it and so must be destroyed first.
    const auto drives = platform::drives_file_system(platform::Drives(sandbox / "drives"));
    SandboxedFileSystem files(*drives);
    menu::run_program(console, files);
  }
  fs::current_path(before);
  return SandboxedRun{console.output(), files_with_partial_lines(sandbox)};
}

}  // namespace inkwick::testing
