// Every input in fuzz/regressions once made the dialogue fuzzer fail, or is
// kept there as a hard case. Each runs again here: the program must end, and
// every file it wrote must hold only whole lines.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/host_files.h"
#include "support/sandboxed_run.h"
#include "support/temp_folder.h"

namespace inkwick::testing {
namespace {
namespace fs = std::filesystem;

TEST(FuzzRegressions, EveryKeptInputEndsAndLeavesWholeLines) {
  const TempFolder temp("inkwick-regressions");
  const fs::path sandbox = temp.path() / "run";
  int inputs = 0;
  for (const auto& entry : fs::directory_iterator(INKWICK_FUZZ_REGRESSIONS)) {
    if (!entry.is_regular_file() || entry.path().extension() == ".md") continue;
    const std::string input = read_host_file(entry.path());
    const SandboxedRun run = run_sandboxed(input, sandbox);
    EXPECT_EQ(run.partial_files, "") << entry.path();
    ++inputs;
  }
  EXPECT_GT(inputs, 0);
}

}  // namespace
}  // namespace inkwick::testing
