// Fails every open, every write and every read of a scripted session in
// turn, one per run. The long session starts a ledger, adds entries, views
// it, then adds and views again through the ledger picker; the short one
// starts Untitled with every default and adds one entry of defaults. Each
// run must end with the numbered error of the file that failed, and
// afterwards every entry accepted before the fault must be in its file,
// whole, with no partial line; no record may name a ledger that was not
// made, and no file of a create may be left beside them.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/posix/drives.h"
#include "menu/main_menu.h"
#include "support/faulty_file_system.h"
#include "support/host_files.h"
#include "support/ledger_texts.h"
#include "support/scripted_console.h"
#include "support/temp_folder.h"

namespace inkwick::testing {
namespace {
namespace fs = std::filesystem;
using Fault = FaultyFileSystem::Fault;

const std::string kRecord = "c:\\program files\\\r\n\tTrip\r\n";
const std::vector<std::string> kEntryLines = {
    "08/21/06................Gas.....................................$12.50\r\n",
    "08/22/06................Lunch...................................$7.25\r\n",
    "...NA...................GAS.....................................NA\r\n",
    "08/23/06................Hotel..................................$1000.00\r\n",
};

// Start Trip, chain into three entries, chain into the view; then one more
// entry through the picker, and a view through the picker. Every line feed
// after the session answers an acknowledgement.
const std::string kSession =
    "1\nTrip\n\ny\n\n"
    "08/21/06\nGas\n12.5\n\n\n"
    "08/22/06\nLunch\n7.25\n\n\n"
    "\n\n\n\nn\n"
    "\n"
    "2\n1\n08/23/06\nHotel\n1000.00\n\n\nn\nn\n"
    "3\n1\n"
    "x\n\n\n\n";

// Start Untitled with every default, chain into its entries and accept one
// entry of defaults; the last line feed acknowledges an error.
const std::string kCreateAndOneEntry = "1\n\n\n\n\n\n\n\n\n\n";

/// A scripted session and the files it writes in C:\\Program Files.
struct Session {
  std::string input;
  std::string ledger_name;
  std::string record;
  std::vector<std::string> entry_lines;
  std::string ledger_before;  // the ledger file before the session, if any
};
const Session kTrip{kSession, "Trip", kRecord, kEntryLines, ""};
const Session kUntitled{kCreateAndOneEntry, "Untitled", "c:\\program files\\\r\n\tUntitled\r\n", {}, ""};

// The session's opens, writes and reads, in order. The picker reads the
// recent-logs file twice: to list the records, and to find the one chosen.
constexpr std::size_t kOpens = 12;
constexpr std::size_t kWrites = 6;
constexpr std::size_t kReads = 10;

std::string ledger_with(const Session& session, std::size_t entries) {
  std::string bytes = ledger_header_bytes(session.ledger_name);
  for (std::size_t i = 0; i < entries; ++i) bytes += session.entry_lines.at(i);
  return bytes;
}

struct SessionResult {
  std::string output;
  std::string recent_logs;
  std::string ledger;
  bool ledger_exists = false;
  bool fault_happened = false;
  std::size_t opens = 0;
  std::size_t writes = 0;
  std::size_t reads = 0;
  std::string reports;
  std::size_t leftovers = 0;  // files in the folder beside the ledger and the recent-logs file
};

std::size_t leftovers_in(const fs::path& folder) {
  std::size_t count = 0;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (name != "recentLogs.txt" && name != "Trip.txt" && name != "Untitled.txt") ++count;
  }
  return count;
}

class FaultSweep : public ::testing::Test {
 protected:
  SessionResult run_session(const Session& session, Fault fault, std::size_t nth) {
    const fs::path drives = temp_.path() / ("run" + std::to_string(++runs_));
    const auto files = platform::drives_file_system(platform::Drives(drives));
    if (!session.ledger_before.empty()) {
      const fs::path folder = drives / "c" / "Program Files";
      write_host_file(folder / (session.ledger_name + ".txt"), session.ledger_before);
      write_host_file(folder / "recentLogs.txt", session.record);
    }
    FaultyFileSystem faulty(*files, fault, nth);
    ScriptedConsole console(session.input);
    menu::run_program(console, faulty);
    const fs::path folder = drives / "c" / "Program Files";
    const fs::path ledger = folder / (session.ledger_name + ".txt");
    return SessionResult{console.output(),
               read_host_file(folder / "recentLogs.txt"),
               read_host_file(ledger),
               fs::exists(ledger),
               faulty.fault_happened(),
               faulty.opens(),
               faulty.writes(),
               faulty.reads(),
               console.reports(),
               leftovers_in(folder)};
  }

  TempFolder temp_{"inkwick-faults"};
  int runs_ = 0;
};

TEST_F(FaultSweep, WithoutFaultsTheSessionWritesEverything) {
  const SessionResult clean = run_session(kTrip, Fault::none, 0);
  EXPECT_EQ(clean.opens, kOpens);
  EXPECT_EQ(clean.writes, kWrites);
  EXPECT_EQ(clean.reads, kReads);
  EXPECT_EQ(clean.reports, "");
  EXPECT_EQ(clean.recent_logs, kRecord);
  EXPECT_EQ(clean.ledger, ledger_with(kTrip, 4));
  EXPECT_EQ(clean.output.find("Error #"), std::string::npos);
}

const std::string kRecentLogs = "C:\\Program Files\\recentLogs.txt";
const std::string kTripFile = "c:\\program files\\Trip.txt";
const std::string kUntitledFile = "c:\\program files\\Untitled.txt";

TEST_F(FaultSweep, EveryFailedOpenWriteOrReadEndsWithItsErrorAndKeepsWhatWasAccepted) {
  struct Case {
    const Session* session;
    Fault fault;
    std::size_t nth;
    std::string error;  // the end of the output: the error, and what came just before it
    bool recorded;
    int entries;  // entry lines in the ledger afterwards; -1: no ledger file
    std::string report;  // what standard error is told, before the host's name
  };
  const std::string append_logs = "inkwick: cannot append to " + kRecentLogs;
  const std::string read_logs = "inkwick: cannot read " + kRecentLogs;
  const std::string create_trip = "inkwick: cannot create " + kTripFile;
  const std::string append_trip = "inkwick: cannot append to " + kTripFile;
  const std::string read_trip = "inkwick: cannot read " + kTripFile;
  const std::string create_untitled = "inkwick: cannot create " + kUntitledFile;
  const std::string append_untitled = "inkwick: cannot append to " + kUntitledFile;
  const Session* const trip = &kTrip;
  const Session* const untitled = &kUntitled;
  // A file that opens but cannot be written is reported like one that cannot
  // be opened: the same numbered error, right after the question answered.
  const std::string asked = "(Y/N): ";
  // The header is written before the record, and put at its address after:
  // a ledger that cannot be made leaves no record.
  const std::vector<Case> untitled_cases = {
      {untitled, Fault::open, 1, asked + kError2, false, -1, create_untitled},  // the ledger header
      {untitled, Fault::open, 2, asked + kError1, false, -1, append_logs},  // the recent-logs record
      {untitled, Fault::open, 3, asked + kError4, true, 0, append_untitled},  // the entry line
      {untitled, Fault::write, 1, asked + kError2, false, -1, create_untitled},
      {untitled, Fault::write, 2, asked + kError1, false, -1, append_logs},
      {untitled, Fault::write, 3, asked + kError4, true, 0, append_untitled},
      // The record is written, then the header cannot be put in place: the
      // record is taken back.
      {untitled, Fault::place, 1, asked + kError2, false, -1, create_untitled},
  };
  const std::vector<Case> trip_cases = {
      {trip, Fault::open, 1, kError2, false, -1, create_trip},  // the header of Trip.txt
      {trip, Fault::open, 2, kError1, false, -1, append_logs},  // recording Trip
      {trip, Fault::open, 3, kError4, true, 0, append_trip},    // first entry
      {trip, Fault::open, 4, kError4, true, 1, append_trip},    // second entry
      {trip, Fault::open, 5, kError4, true, 2, append_trip},    // third entry
      {trip, Fault::open, 6, kError6, true, 3, read_trip},      // the chained view
      {trip, Fault::open, 7, kError3, true, 3, read_logs},      // the picker of the entries: listing
      {trip, Fault::open, 8, kError3, true, 3, read_logs},      // the picker of the entries: the one chosen
      {trip, Fault::open, 9, kError4, true, 3, append_trip},    // the fourth entry
      {trip, Fault::open, 10, kError5, true, 4, read_logs},     // the picker of the view: listing
      {trip, Fault::open, 11, kError5, true, 4, read_logs},     // the picker of the view: the one chosen
      {trip, Fault::open, 12, kError6, true, 4, read_trip},     // the view through the picker
      {trip, Fault::write, 1, kError2, false, -1, create_trip},
      {trip, Fault::write, 2, kError1, false, -1, append_logs},
      {trip, Fault::write, 3, kError4, true, 0, append_trip},
      {trip, Fault::write, 4, kError4, true, 1, append_trip},
      {trip, Fault::write, 5, kError4, true, 2, append_trip},
      {trip, Fault::write, 6, kError4, true, 3, append_trip},
      // A failed read is never the end of the file: no subtotal of part of a
      // ledger, no listing of part of the recent-logs file.
      {trip, Fault::read, 1, kError6, true, 3, read_trip},  // the chained view: its text
      {trip, Fault::read, 2, kError6, true, 3, read_trip},  // the chained view: its end
      {trip, Fault::read, 3, kError3, true, 3, read_logs},
      {trip, Fault::read, 4, kError3, true, 3, read_logs},
      {trip, Fault::read, 5, kError3, true, 3, read_logs},  // finding the record chosen
      {trip, Fault::read, 6, kError5, true, 4, read_logs},
      {trip, Fault::read, 7, kError5, true, 4, read_logs},
      {trip, Fault::read, 8, kError5, true, 4, read_logs},
      {trip, Fault::read, 9, kError6, true, 4, read_trip},
      {trip, Fault::read, 10, kError6, true, 4, read_trip},
  };
  ASSERT_EQ(trip_cases.size(), kOpens + kWrites + kReads);
  std::vector<Case> cases = trip_cases;
  cases.insert(cases.end(), untitled_cases.begin(), untitled_cases.end());
  const auto kind = [](Fault fault) {
    return fault == Fault::open ? "open " : fault == Fault::write ? "write " : fault == Fault::read ? "read " : "place ";
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.session->ledger_name + ": " + kind(c.fault) + std::to_string(c.nth));
    const SessionResult faulty = run_session(*c.session, c.fault, c.nth);
    ASSERT_TRUE(faulty.fault_happened);
    // The error is the last thing said: the program ended there.
    EXPECT_TRUE(faulty.output.ends_with(c.error)) << faulty.output.substr(faulty.output.size() > 200 ? faulty.output.size() - 200 : 0);
    if (c.error == kError6) {
      // The last view ended with the error, not with a subtotal.
      EXPECT_EQ(faulty.output.find("subtotal", faulty.output.rfind("View Inkwick")), std::string::npos);
    }
    // One line on standard error: the file, its host name, and why.
    const std::error_code reason = c.fault == Fault::open    ? FaultyFileSystem::open_failure()
                                   : c.fault == Fault::write ? FaultyFileSystem::write_failure()
                                   : c.fault == Fault::read  ? FaultyFileSystem::read_failure()
                                                             : FaultyFileSystem::place_failure();
    EXPECT_TRUE(faulty.reports.starts_with(c.report + " (/")) << faulty.reports;
    EXPECT_TRUE(faulty.reports.ends_with("): " + reason.message() + "\n")) << faulty.reports;
    EXPECT_EQ(std::count(faulty.reports.begin(), faulty.reports.end(), '\n'), 1);
    EXPECT_EQ(faulty.recent_logs, c.recorded ? c.session->record : "");
    if (c.entries < 0) {
      // A ledger whose header could not be written is not there at all.
      EXPECT_FALSE(faulty.ledger_exists);
    } else {
      EXPECT_EQ(faulty.ledger, ledger_with(*c.session, static_cast<std::size_t>(c.entries)));
    }
    EXPECT_EQ(faulty.leftovers, 0U);
  }
}

TEST_F(FaultSweep, AReplacementThatFailsLeavesTheOldLedgerAndNoSecondRecord) {
  // Trip stands, recorded; it is started again and replaced on a typed Y.
  const Session replace{"1\nTrip\n\ny\ny\nn\n5\n", "Trip", kRecord, kEntryLines, ledger_with(kTrip, 2)};
  const SessionResult clean = run_session(replace, Fault::none, 0);
  EXPECT_EQ(clean.ledger, ledger_with(kTrip, 0));
  EXPECT_EQ(clean.recent_logs, kRecord + kRecord);
  const std::string replace_trip = "inkwick: cannot replace " + kTripFile;
  struct Case {
    Fault fault;
    std::string report;
    std::error_code reason;
  };
  const Case cases[] = {
      {Fault::open, replace_trip, FaultyFileSystem::open_failure()},    // its new header
      {Fault::write, replace_trip, FaultyFileSystem::write_failure()},
      {Fault::place, replace_trip, FaultyFileSystem::place_failure()},  // the swap, after the record
  };
  for (const Case& c : cases) {
    const SessionResult faulty = run_session(replace, c.fault, 1);
    ASSERT_TRUE(faulty.fault_happened);
    EXPECT_TRUE(faulty.output.ends_with(kError2));
    EXPECT_EQ(faulty.ledger, ledger_with(kTrip, 2));
    EXPECT_EQ(faulty.recent_logs, kRecord);
    EXPECT_TRUE(faulty.reports.starts_with(c.report + " (/")) << faulty.reports;
    EXPECT_TRUE(faulty.reports.ends_with("): " + c.reason.message() + "\n")) << faulty.reports;
    EXPECT_EQ(faulty.leftovers, 0U);
  }
  // In place, but its folder not flushed: a replacement done, as the user
  // is shown; standard error alone says what could not be done.
  const SessionResult unflushed = run_session(replace, Fault::folder_flush, 1);
  ASSERT_TRUE(unflushed.fault_happened);
  EXPECT_EQ(unflushed.output, clean.output);
  EXPECT_EQ(unflushed.ledger, ledger_with(kTrip, 0));
  EXPECT_EQ(unflushed.recent_logs, kRecord + kRecord);
  EXPECT_TRUE(unflushed.reports.starts_with("inkwick: the new inkwick is in place, but could not flush the folder of " +
                                            kTripFile + " (/"))
      << unflushed.reports;
}

TEST_F(FaultSweep, ANewLedgerWhoseFolderCannotBeFlushedIsThereAndTheSessionGoesOn) {
  const SessionResult clean = run_session(kTrip, Fault::none, 0);
  const SessionResult unflushed = run_session(kTrip, Fault::folder_flush, 1);
  ASSERT_TRUE(unflushed.fault_happened);
  // The dialogue is that of a session without faults, byte for byte; only
  // standard error is told.
  EXPECT_EQ(unflushed.output, clean.output);
  EXPECT_EQ(unflushed.recent_logs, kRecord);
  EXPECT_EQ(unflushed.ledger, ledger_with(kTrip, 4));
  EXPECT_TRUE(unflushed.reports.starts_with("inkwick: the new inkwick is in place, but could not flush the folder of " +
                                            kTripFile + " (/"))
      << unflushed.reports;
  EXPECT_TRUE(unflushed.reports.ends_with("): " + FaultyFileSystem::flush_failure().message() + "\n"));
  EXPECT_EQ(std::count(unflushed.reports.begin(), unflushed.reports.end(), '\n'), 1);
}

}  // namespace
}  // namespace inkwick::testing
