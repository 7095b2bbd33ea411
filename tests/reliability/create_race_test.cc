// Two copies of the program start the same ledger at the same time. The
// first copy's create is paused between its steps, as on a slow disk, while
// the second copy runs a whole session: it starts the same ledger and adds a
// confirmed entry. Whichever way the two meet, the ledger ends up with one
// header and both entries whole, and nothing the second copy wrote is
// overwritten.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/posix/drives.h"
#include "menu/main_menu.h"
#include "support/child_processes.h"
#include "support/host_files.h"
#include "support/ledger_texts.h"
#include "support/scripted_console.h"
#include "support/temp_folder.h"

namespace inkwick::testing {
namespace {
namespace fs = std::filesystem;
using platform::CreateStep;

const std::string kHeader = ledger_header_bytes("Dup");
const std::string kFirstEntry = "08/21/06................Gas.....................................$12.50\r\n";
const std::string kSecondEntry = "08/22/06................Lunch...................................$7.25\r\n";
const std::string kAlreadyThere = "An inkwick already stands at this address.";

// Starts Dup in the default folder and confirms the address.
const std::string kStartDup = "1\nDup\n\ny\n";
// Keeps the ledger that stands there: Enter at the replace question.
const std::string kKeep = "\n";
// Accepts the offer of entries, adds one, and leaves.
const std::string kAddGas = "y\n08/21/06\nGas\n12.5\n\nn\nn\n5\n";
const std::string kAddLunch = "y\n08/22/06\nLunch\n7.25\n\nn\nn\n5\n";

TEST(CreateRace, ASecondCopyNeverLosesAnEntryToAFirstCopysCreate) {
  struct Case {
    CreateStep paused_after;
    std::string first_input;   // the paused copy
    std::string second_input;  // the copy that runs meanwhile
    bool first_finds_ledger;   // the paused copy is told a ledger stands there
    bool second_finds_ledger;
  };
  const Case cases[] = {
      // Paused before the new file is at its address: the second copy starts
      // the ledger itself; the first then finds it and keeps it.
      {CreateStep::written, kStartDup + kKeep + kAddGas, kStartDup + kAddLunch, true, false},
      // Paused once the file is in place but its folder not yet flushed: the
      // second copy finds a ledger with its header, keeps it and adds to it.
      {CreateStep::in_place, kStartDup + kAddGas, kStartDup + kKeep + kAddLunch, false, true},
  };
  TempFolder temp("inkwick-race");
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.paused_after == CreateStep::written ? "paused before linking" : "paused before the folder flush");
    const fs::path drives = temp.path() / ("run" + std::to_string(++run));
    bool second_ran = false;
    bool second_as_expected = false;
    const auto pause = [&](CreateStep step) {
      if (step != c.paused_after || second_ran) return;
      second_ran = true;
      // Another process, with its own open files and locks.
      second_as_expected = run_in_children(1, [&](int) {
        const auto files = platform::drives_file_system(platform::Drives(drives));
        ScriptedConsole console(c.second_input);
        menu::run_program(console, *files);
        return (console.output().find(kAlreadyThere) != std::string::npos) == c.second_finds_ledger &&
               console.output().find("Error #") == std::string::npos && console.pending().empty();
      });
    };
    const auto files = platform::drives_file_system(platform::Drives(drives), pause);
    ScriptedConsole console(c.first_input);
    menu::run_program(console, *files);

    EXPECT_TRUE(second_ran);
    if (!second_ran) continue;
    EXPECT_TRUE(second_as_expected);
    EXPECT_EQ(console.output().find(kAlreadyThere) != std::string::npos, c.first_finds_ledger) << console.output();
    EXPECT_EQ(console.output().find("Error #"), std::string::npos);
    EXPECT_TRUE(console.pending().empty());
    const fs::path folder = drives / "c" / "Program Files";
    EXPECT_EQ(read_host_file(folder / "Dup.txt"), kHeader + kSecondEntry + kFirstEntry);
    // Nothing but the ledger and the recent-logs file is left in the folder.
    std::size_t names = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++names;
    EXPECT_EQ(names, 2U);
  }
}

}  // namespace
}  // namespace inkwick::testing
