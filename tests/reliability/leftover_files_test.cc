// A copy of the program stopped in the middle of a create leaves nothing
// behind: no file of its own beside the ledgers, and no record of a ledger
// that does not stand. Where the file system makes every new file with a name, the
// name a stopped copy leaves is removed by the next create in that folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "menu/main_menu.h"
#include "platform/new_file_names.h"
#include "platform/posix/drives.h"
#include "storage/ledger_file.h"
#include "support/host_files.h"
#include "support/ledger_files.h"
#include "support/ledger_texts.h"
#include "support/scripted_console.h"
#include "support/temp_folder.h"

namespace inkwick::testing {
namespace {
namespace fs = std::filesystem;
using platform::CreateStep;
using platform::NewFiles;

const std::string kTripRecord = "c:\\program files\\\r\n\tTrip\r\n";

/// The names in `folder` that begin like the program's new files.
std::vector<std::string> new_file_names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(".inkwick-")) names.push_back(name);
  }
  return names;
}

/// The id of a process that has ended.
unsigned long ended_process() {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  ::waitpid(pid, nullptr, 0);
  return static_cast<unsigned long>(pid);
}

/// Starts Trip in C:\Program Files in a child process that is killed after
/// the step `stop_after` of its create, as a power cut or a kill would stop
/// it there.
void start_trip_and_stop(const fs::path& drives, NewFiles new_files, CreateStep stop_after) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const auto stop = [stop_after](CreateStep step) {
      if (step == stop_after) ::raise(SIGKILL);
    };
    const auto files = platform::drives_file_system(platform::Drives(drives), stop, new_files);
    ScriptedConsole console("1\nTrip\n\ny\nn\n5\n");
    menu::run_program(console, *files);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

TEST(LeftoverFiles, ACopyStoppedInItsCreateLeavesNoFileAndNoRecordOfALedgerNotMade) {
  struct Case {
    NewFiles new_files;
    CreateStep stop_after;
    std::size_t left_at_once;  // new files in the folder right after the stop
    bool made;                 // Trip.txt stands, with its header
  };
  // The ledger is recorded only once it stands: never before.
  const Case cases[] = {
      // Written, not yet at its address.
      {NewFiles::nameless_where_possible, CreateStep::written, 0, false},
      {NewFiles::named, CreateStep::written, 1, false},
      // At its address, and its own name is gone.
      {NewFiles::nameless_where_possible, CreateStep::in_place, 0, true},
      {NewFiles::named, CreateStep::in_place, 0, true},
  };
  TempFolder temp("inkwick-leftovers");
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.new_files == NewFiles::named ? "named" : "nameless") +
                 (c.stop_after == CreateStep::written ? ", stopped once written" : ", stopped once in place"));
    const fs::path drives = temp.path() / ("run" + std::to_string(++run));
    start_trip_and_stop(drives, c.new_files, c.stop_after);
    const fs::path folder = drives / "c" / "Program Files";
    EXPECT_EQ(new_file_names_in(folder).size(), c.left_at_once);
    EXPECT_EQ(fs::exists(folder / "Trip.txt"), c.made);
    EXPECT_EQ(read_host_file(folder / "recentLogs.txt"), "");
    if (c.made) {
      EXPECT_EQ(read_host_file(folder / "Trip.txt"), ledger_header_bytes("Trip"));
      // Started again, it is found, kept and recorded.
      ScriptedConsole console("1\nTrip\n\ny\n\nn\n5\n");
      const auto files = platform::drives_file_system(platform::Drives(drives));
      menu::run_program(console, *files);
      EXPECT_NE(console.output().find("An inkwick already stands at this address."), std::string::npos);
      EXPECT_EQ(read_host_file(folder / "recentLogs.txt"), kTripRecord);
      EXPECT_EQ(read_host_file(folder / "Trip.txt"), ledger_header_bytes("Trip"));
    }

    // The next create in the folder, by a copy that runs on, clears it.
    const auto files = platform::drives_file_system(platform::Drives(drives), {}, c.new_files);
    ASSERT_EQ(create_ledger_file(*files, "C:\\Program Files\\Next.txt", "Next"), storage::WriteResult::done);
    EXPECT_TRUE(new_file_names_in(folder).empty());
  }
}

TEST(LeftoverFiles, TheNextCreateRemovesOnlyTheNamesOfCopiesNoLongerRunning) {
  TempFolder temp("inkwick-leftovers");
  const fs::path drives = temp.path() / "drives";
  const auto files = platform::drives_file_system(platform::Drives(drives));
  const fs::path folder = drives / "c" / "Program Files";
  const std::string ledger = ledger_header_bytes("Trip") + "08/21/06................Gas.....................................$12.50\r\n";
  write_host_file(folder / "Trip.txt", ledger);

  const unsigned long ended = ended_process();
  const unsigned long running = static_cast<unsigned long>(::getppid());
  const std::string stopped_while_written = platform::new_file_name(ended, 0);
  // Stopped between giving the file the ledger's name and taking its own
  // away: a second name of the ledger.
  const std::string second_name = platform::new_file_name(ended, 1);
  write_host_file(folder / stopped_while_written, ledger_header_bytes("Lost"));
  fs::create_hard_link(folder / "Trip.txt", folder / second_name);
  const std::vector<std::string> kept = {
      platform::new_file_name(running, 0),  // a copy still at work
      ".inkwick-0-0.new",                   // names the program never makes
      ".inkwick-" + std::to_string(ended) + "-x.new",
      ".inkwick-" + std::to_string(ended) + "-0.new.txt",
      ".inkwick-0" + std::to_string(ended) + "-0.new",
      ".inkwick-99999999999-0.new",
  };
  for (const std::string& name : kept) write_host_file(folder / name, "kept");

  ASSERT_EQ(create_ledger_file(*files, "C:\\Program Files\\Next.txt", "Next"), storage::WriteResult::done);

  EXPECT_FALSE(fs::exists(folder / stopped_while_written));
  EXPECT_FALSE(fs::exists(folder / second_name));
  // The ledger lost only its second name.
  EXPECT_EQ(read_host_file(folder / "Trip.txt"), ledger);
  EXPECT_EQ(fs::hard_link_count(folder / "Trip.txt"), 1U);
  for (const std::string& name : kept) EXPECT_EQ(read_host_file(folder / name), "kept") << name;

  // A replace clears them too, in the folder of the file it replaces.
  write_host_file(folder / stopped_while_written, ledger_header_bytes("Lost"));
  ASSERT_EQ(replace_ledger_file(*files, "C:\\Program Files\\Next.txt", "Next"), storage::WriteResult::done);
  EXPECT_FALSE(fs::exists(folder / stopped_while_written));
}

}  // namespace
}  // namespace inkwick::testing
