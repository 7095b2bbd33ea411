// Runs the whole dialogue in-process on arbitrary standard-input bytes, over
// a fresh drives folder for every input. After every run: the program has
// ended (it returned; libFuzzer's -timeout catches one that does not), and
// every file it wrote holds only whole lines.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/sandboxed_run.h"

namespace {

const std::filesystem::path& sandbox() {
  static const std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "inkwick-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    return std::filesystem::path(pattern) / "run";
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const inkwick::testing::SandboxedRun run = inkwick::testing::run_sandboxed(input, sandbox());
  if (!run.partial_files.empty()) {
    std::fprintf(stderr, "files with a partial line:\n%s", run.partial_files.c_str());
    std::abort();
  }
  return 0;
}
