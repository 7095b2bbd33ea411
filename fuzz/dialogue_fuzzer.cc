// Runs the whole dialogue in-process on arbitrary standard-input bytes, over
// a fresh drives folder for every input. Checks after every run that the
// program ended and that every file it wrote holds only whole lines.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/sandboxed_file_system.h"
#include "platform/posix/drives.h"
#include "shell/main_menu.h"
#include "support/scripted_console.h"

namespace {
namespace fs = std::filesystem;

const fs::path& sandbox() {
  static const fs::path folder = [] {
    std::string pattern = (fs::temp_directory_path() / "inkwick-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    return fs::path(pattern);
  }();
  return folder;
}

std::string bytes_of(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// A file the program wrote is empty or ends with a whole line.
void check_whole_lines(const fs::path& folder) {
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    const std::string bytes = bytes_of(entry.path());
    if (!bytes.empty() && !bytes.ends_with("\r\n")) {
      std::fprintf(stderr, "partial line in %s\n", entry.path().c_str());
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path work = sandbox() / "run";
  fs::remove_all(work);
  fs::create_directories(work / "cwd");
  // Relative ledger folders land inside the sandbox too.
  if (::chdir((work / "cwd").c_str()) != 0) std::abort();

  inkwick::testing::ScriptedConsole console(std::string(reinterpret_cast<const char*>(data), size));
  auto drives = inkwick::platform::drives_file_system(inkwick::platform::Drives(work / "drives"));
  inkwick::fuzz::SandboxedFileSystem files(*drives);
  inkwick::shell::run_program(console, files);

  check_whole_lines(work);
  return 0;
}
