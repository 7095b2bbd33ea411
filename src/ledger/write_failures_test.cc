// A file that opens but cannot be written is reported like one that cannot be
// opened: the same numbered error, and nothing written after it.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/posix/drives.h"
#include "shell/main_menu.h"
#include "support/faulty_file_system.h"
#include "support/scripted_console.h"
#include "support/temp_folder.h"

namespace inkwick::ledger {
namespace {
namespace fs = std::filesystem;
using testing::FaultyFileSystem;

const std::string kError1 = "Error #1. Inform Dorvan. Press enter.\n";
const std::string kError2 = "Error #2. Check your address. If your address is correct inform Dorvan. Press enter.\n";
const std::string kError4 = "Error #4: Inform Dorvan. Press enter.\n";

const std::string kHeader = "\t\t\tUntitled Inkwick\r\n\r\nDATE\t\t\tDESCRIPTION\t\t\t\tAMOUNT\r\n\r\n";

/// The bytes of a host file; empty when there is none.
std::string bytes_or_empty(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Starts Untitled with every default, chains into its entries and accepts
// one entry of defaults; the last line feed acknowledges an error.
const std::string kCreateAndOneEntry = "1\n\n\n\n\n\n\n\n\n\n";

class WriteFailures : public ::testing::Test {
 protected:
  /// Runs the program on a fresh drives folder with the `nth` operation of
  /// kind `fault` failing; returns the output and leaves C: in `c_drive`.
  std::string run_failing(FaultyFileSystem::Fault fault, std::size_t nth, fs::path& c_drive) {
    const fs::path drives = temp_.path() / ("run" + std::to_string(++runs_));
    c_drive = drives / "c";
    const std::unique_ptr<platform::FileSystem> files = platform::drives_file_system(platform::Drives(drives));
    FaultyFileSystem faulty(*files, fault, nth);
    testing::ScriptedConsole console(kCreateAndOneEntry);
    shell::run_program(console, faulty);
    EXPECT_TRUE(faulty.fault_happened());
    return console.output();
  }

  testing::TempFolder temp_{"inkwick-writes"};
  int runs_ = 0;
};

TEST_F(WriteFailures, AFailedOpenOrWriteGivesTheNumberedErrorOfThatFile) {
  using Fault = FaultyFileSystem::Fault;
  struct Case {
    Fault fault;
    std::size_t nth;  // 1: the recent-logs record, 2: the ledger header, 3: the entry line
    std::string error;
    bool recorded;
    bool created;
  };
  for (const Case& c : {Case{Fault::write, 1, kError1, false, false}, Case{Fault::open, 1, kError1, false, false},
                        Case{Fault::write, 2, kError2, true, false}, Case{Fault::open, 2, kError2, true, false},
                        Case{Fault::write, 3, kError4, true, true}, Case{Fault::open, 3, kError4, true, true}}) {
    fs::path c_drive;
    const std::string output = run_failing(c.fault, c.nth, c_drive);
    EXPECT_TRUE(output.ends_with("(Y/N): " + c.error)) << output;
    // Nothing of a failed write stays; what was written before it does.
    EXPECT_EQ(bytes_or_empty(c_drive / "Program Files" / "recentLogs.txt"),
              c.recorded ? "c:\\program files\\\r\n\tUntitled\r\n" : "")
        << c.nth;
    EXPECT_EQ(bytes_or_empty(c_drive / "Program Files" / "Untitled.txt"), c.created ? kHeader : "") << c.nth;
  }
}

}  // namespace
}  // namespace inkwick::ledger
