// Every ledger in fuzz/ledgers is a starting point of the export fuzzer or
// once made it fail. Each is checked again here as the fuzzer checks it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/export_check.h"
#include "support/host_files.h"

namespace inkwick::testing {
namespace {
namespace fs = std::filesystem;

TEST(ExportRegressions, EveryKeptLedgerExportsWhatTheViewAdds) {
  int ledgers = 0;
  for (const auto& entry : fs::directory_iterator(INKWICK_FUZZ_LEDGERS)) {
    if (!entry.is_regular_file() || entry.path().extension() == ".md") continue;
    EXPECT_EQ(export_faults(read_host_file(entry.path())), "") << entry.path();
    ++ledgers;
  }
  EXPECT_GT(ledgers, 0);
}

}  // namespace
}  // namespace inkwick::testing
