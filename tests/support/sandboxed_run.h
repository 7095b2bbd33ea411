// Runs the whole dialogue in-process on arbitrary input, inside a sandbox
// folder: a fresh drives folder, relative paths inside the sandbox, host
// absolute paths refused. Used by the fuzzer and its regression tests.
#pragma once

#include <filesystem>
#include <string>

namespace inkwick::testing {

struct SandboxedRun {
  std::string output;
  /// Files the run left holding a partial line (not ending in "\r\n").
  std::string partial_files;
};

/// Runs the program on `input` in `sandbox` (emptied first); the working
/// directory is changed to a folder inside it for the run.
SandboxedRun run_sandboxed(const std::string& input, const std::filesystem::path& sandbox);

}  // namespace inkwick::testing
