// Correcting a ledger from the command line: entries, delete, edit and undo,
// as a script runs them, with standard output, standard error and the ledger
// compared byte for byte. Lines written by hand, blank lines and line ends
// of either kind stay as they were.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "e2e/harness.h"
#include "support/ledger_texts.h"

namespace inkwick::testing {
namespace {

const char* const kTrip = "Ledgers/trip.txt";
const std::string kAddress = "C:\\Ledgers\\trip.txt";
const std::string kLunch = "01/02/26................Lunch...................................$12.50";
const std::string kTaxi = "01/03/26................Taxi....................................$30.00";
const std::string kRent = "01/04/26................Rent...................................$1200.00";
/// A header in "\r\n", a line and a blank line written by hand with "\n",
/// entries in "\r\n", and a last hand-written line without a line end.
const std::string kHeaderBytes = ledger_header_bytes("Trip");
const std::string kByHand = "paid back to Ann $-5\n\n";
const std::string kStored = kHeaderBytes + kLunch + "\r\n" + kByHand + kTaxi + "\r\n" + "  \r\nnote without end";

class Corrections : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    write_file(on_c("Program Files/recentLogs.txt"), crlf("C:\\Ledgers\\\n\ttrip\n"));
    write_file(on_c(kTrip), kStored);
  }
  [[nodiscard]] std::string trip_bytes() const { return file_bytes(on_c(kTrip)); }
};

TEST_F(Corrections, EntriesNumbersEveryLineTheExportCounts) {
  const Transcript t = run_with_arguments({"entries", "trip"});
  EXPECT_EQ(t.output, "1\t" + kLunch + "\n2\tpaid back to Ann $-5\n3\t" + kTaxi + "\n4\tnote without end\n");
  EXPECT_EQ(t.errors, "");
  EXPECT_EQ(t.exit_status, 0);
}

TEST_F(Corrections, DeleteEditAndUndoKeepEveryOtherByte) {
  const struct {
    std::vector<std::string> arguments;
    std::string output;
    std::string stored;
  } kSteps[] = {
      {{"delete", "trip", "2", "--yes"},
       "Entry 2 of " + kAddress + ":\nbefore: paid back to Ann $-5\nafter:  (no line)\n",
       kHeaderBytes + kLunch + "\r\n\n" + kTaxi + "\r\n  \r\nnote without end"},
      {{"undo", "trip", "--yes"},
       "Undo the last change to " + kAddress + ":\nbefore: (no line)\nafter:  paid back to Ann $-5\n", kStored},
      {{"edit", "trip", "4", "01/04/26", "Rent", "1200.00", "--yes"},
       "Entry 4 of " + kAddress + ":\nbefore: note without end\nafter:  " + kRent + "\n",
       kHeaderBytes + kLunch + "\r\n" + kByHand + kTaxi + "\r\n  \r\n" + kRent},
      {{"edit", "1", "2", "01/03/26", "Taxi", "30", "-y"},
       "Entry 2 of " + kAddress + ":\nbefore: paid back to Ann $-5\nafter:  " + kTaxi + "\n",
       kHeaderBytes + kLunch + "\r\n" + kTaxi + "\n\n" + kTaxi + "\r\n  \r\n" + kRent},
      {{"undo", kAddress, "--yes"},
       "Undo the last change to " + kAddress + ":\nbefore: " + kTaxi + "\nafter:  paid back to Ann $-5\n",
       kHeaderBytes + kLunch + "\r\n" + kByHand + kTaxi + "\r\n  \r\n" + kRent},
  };
  for (const auto& step : kSteps) {
    const Transcript t = run_with_arguments(step.arguments);
    EXPECT_EQ(t.output, step.output) << step.arguments[0];
    EXPECT_EQ(t.errors, "") << step.arguments[0];
    EXPECT_EQ(t.exit_status, 0) << step.arguments[0];
    EXPECT_EQ(trip_bytes(), step.stored) << step.arguments[0];
  }
  // One step only: a second undo in a row finds nothing to undo.
  const Transcript again = run_with_arguments({"undo", "trip", "--yes"});
  EXPECT_EQ(again.errors, "inkwick: ledger not changed: nothing to undo\n");
  EXPECT_EQ(again.exit_status, 1);
  // The undo copy is never listed as a ledger.
  EXPECT_EQ(run_with_arguments({"list"}).output, "1\ttrip\t" + kAddress + "\n");
}

TEST_F(Corrections, EditWritesTheLineAddWouldWrite) {
  const struct {
    std::string date, description, amount;
  } kAnswers[] = {{"", "", ""}, {"12/31/99", "Caf\xc3\xa9 \"Le Coin\", tip", "7"}, {"02/29/24", "Gas", "-3.5"},
                  {"1/2/26", "x", "1234567.891"}, {"01/02/26", std::string(39, 'd'), "N"}};
  for (const auto& a : kAnswers) {
    write_file(on_c(kTrip), kStored);
    const Transcript added = run_with_arguments({"add", "trip", a.date, a.description, a.amount, "--yes"});
    const std::string after_add = trip_bytes();
    write_file(on_c(kTrip), kStored);
    const Transcript edited = run_with_arguments({"edit", "trip", "4", a.date, a.description, a.amount, "--yes"});
    EXPECT_EQ(edited.exit_status, added.exit_status) << a.description;
    if (added.exit_status != 0) {
      EXPECT_EQ(trip_bytes(), kStored);
      EXPECT_EQ(edited.errors.substr(edited.errors.find(": ", 8)), added.errors.substr(added.errors.find(": ", 8)));
      continue;
    }
    // add appended "LINE\r\n" after the last line; edit put LINE in its place.
    ASSERT_TRUE(after_add.starts_with(kStored)) << after_add;
    const std::string line = after_add.substr(kStored.size(), after_add.size() - kStored.size() - 2);
    EXPECT_EQ(trip_bytes(), kStored.substr(0, kStored.size() - 16) + line) << a.description;
  }
}

TEST_F(Corrections, WhatCannotBeDoneChangesNothing) {
  make_folder_on_c("Ledgers/folder.txt");
  const struct {
    std::vector<std::string> arguments;
    int status;
    std::string errors;  ///< how standard error begins
  } kCases[] = {
      {{"delete", "trip", "2"}, 1,
       "inkwick: entry 2 not deleted: standard input is no terminal to ask at:\nEntry 2 of " + kAddress +
           ":\nbefore: paid back to Ann $-5\nafter:  (no line)\nrun the command again with --yes to write it\n"},
      {{"edit", "trip", "1", "01/02/26", "Lunch", "13.00"}, 1, "inkwick: entry 1 not changed: standard input is no"},
      {{"edit", "trip", "1", "01/02/26", "Lunch", "1300.00"}, 1,
       "inkwick: entry 1 not changed: the entry would be asked to confirm:\n  ** Alert **"},
      {{"edit", "trip", "1", "ab/cd/ef", "Lunch", "13", "--yes"}, 1,
       "inkwick: entry 1 not changed: the date is not MM/DD/YY"},
      {{"edit", "trip", "1", "01/02/26", "A $ sign", "13", "--yes"}, 1, "inkwick: entry 1 not changed: the descr"},
      {{"delete", "trip", "0", "--yes"}, 1, "inkwick: entry 0 not deleted: no entry 0 in " + kAddress +
                                                ": it holds 4 entries\n"},
      {{"delete", "trip", "5", "--yes"}, 1, "inkwick: entry 5 not deleted: no entry 5 in " + kAddress +
                                                ": it holds 4 entries\n"},
      {{"edit", "trip", "99999999999999999999999", "", "", "", "--yes"}, 1, "inkwick: entry 18446744073709551615"},
      {{"undo", "trip", "--yes"}, 1, "inkwick: ledger not changed: nothing to undo\n"},
      {{"delete", "C:\\Ledgers\\folder.txt", "1", "--yes"}, 1, "inkwick: entry 1 not deleted: cannot read"},
      {{"delete", "C:\\Ledgers\\none.txt", "1", "--yes"}, 1,
       "inkwick: entry 1 not deleted: no ledger file at C:\\Ledgers\\none.txt\n"},
      {{"delete", "trip", "x", "--yes"}, 2, "inkwick: N is not a whole number: 'x'\nTry 'inkwick --help'.\n"},
      {{"delete", "none", "1.5", "--yes"}, 2, "inkwick: N is not a whole number: '1.5'\nTry 'inkwick --help'.\n"},
      {{"edit", "trip", "-1", "", "", "", "--yes"}, 2, "inkwick: N is not a whole number: '-1'\nTry"},
      {{"delete", "trip"}, 2, "inkwick: "},
      {{"undo", "trip", "--format", "csv"}, 2, "inkwick: "},
  };
  for (const auto& c : kCases) {
    const Transcript t = run_with_arguments(c.arguments);
    EXPECT_EQ(t.exit_status, c.status) << c.errors;
    EXPECT_TRUE(t.errors.starts_with(c.errors)) << t.errors;
    EXPECT_EQ(t.output, "") << c.errors;
    EXPECT_EQ(trip_bytes(), kStored) << c.errors;
  }
}

// Several copies add entries while another deletes, one by one, the entries
// the ledger held before: each add lands before or after a delete, never
// inside it, so every added entry is there at the end, once.
TEST_F(Corrections, ADeleteRacingAddsLosesNoAddedEntry) {
  constexpr int kAdders = 3;
  constexpr int kAddsEach = 8;
  constexpr int kOld = 12;
  std::string stored = kHeaderBytes;
  for (int i = 0; i < kOld; ++i) stored += "old entry " + std::to_string(i) + " $1\r\n";
  write_file(on_c(kTrip), stored);

  std::atomic<int> failed = 0;
  std::vector<std::thread> adders;
  for (int adder = 0; adder < kAdders; ++adder) {
    adders.emplace_back([&, adder] {
      for (int n = 0; n < kAddsEach; ++n) {
        const std::string name = "added " + std::to_string(adder) + "-" + std::to_string(n);
        if (run_with_arguments({"add", "trip", "", name, "1.00"}).exit_status != 0) ++failed;
      }
    });
  }
  for (int i = 0; i < kOld; ++i) {
    const Transcript t = run_with_arguments({"delete", "trip", "1", "--yes"});
    EXPECT_EQ(t.exit_status, 0) << t.errors;
  }
  for (std::thread& adder : adders) adder.join();
  EXPECT_EQ(failed, 0);

  const std::string after = trip_bytes();
  ASSERT_TRUE(after.starts_with(kHeaderBytes)) << after;
  EXPECT_EQ(after.find("old entry"), std::string::npos) << after;
  std::size_t lines = 0;
  for (std::size_t at = after.find("\r\n", kHeaderBytes.size()); at != std::string::npos; at = after.find("\r\n", at + 2)) {
    ++lines;
  }
  EXPECT_EQ(lines, static_cast<std::size_t>(kAdders * kAddsEach)) << after;
  for (int adder = 0; adder < kAdders; ++adder) {
    for (int n = 0; n < kAddsEach; ++n) {
      const std::string name = "added " + std::to_string(adder) + "-" + std::to_string(n);
      const std::string line = "...NA..." + std::string(16, '.') + name + std::string(40 - name.size(), '.') + "$1.00";
      EXPECT_NE(after.find(line + "\r\n"), std::string::npos) << name;
    }
  }
}

/// What `entries` lists for a ledger of lines "entry N $1" from `first` on.
std::string entries_from(int first, int after_last) {
  std::string listing;
  for (int n = first; n < after_last; ++n) {
    listing += std::to_string(n - first + 1) + "\tentry " + std::to_string(n) + " $1\n";
  }
  return listing;
}

/// The names in the ledgers' folder.
std::vector<std::string> names_in(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// A delete killed at any moment leaves the ledger as it was or as the delete
// makes it, whole, once the next command has read it: never a part of
// either. Where the host renames nothing over an open file (Wine), the
// change is written into the ledger in place, and a kill in the middle of
// that write leaves the change kept beside it, for the next command to
// finish before it reads.
TEST_F(Corrections, AKilledDeleteLeavesTheOldLedgerOrTheNewOneWhole) {
  constexpr int kEntries = 100000;
  std::string old_ledger = kHeaderBytes;
  for (int i = 0; i < kEntries; ++i) old_ledger += "entry " + std::to_string(i) + " $1\r\n";
  const std::string new_ledger = kHeaderBytes + old_ledger.substr(old_ledger.find("entry 1 "));
  const std::string old_entries = entries_from(0, kEntries);
  const std::string new_entries = entries_from(1, kEntries);
  write_file(on_c(kTrip), old_ledger);

  // How long a whole delete takes here, so that the kills fall all over it.
  const auto start = std::chrono::steady_clock::now();
  int status = 0;
  ::waitpid(start_in_background({"delete", "trip", "1", "--yes"}), &status, 0);
  const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_EQ(trip_bytes(), new_ledger);

  const std::filesystem::path unfinished = on_c("Ledgers/.trip.txt.unfinished");
  std::mt19937 random(20);
  int old_ones = 0;
  int new_ones = 0;
  int finished = 0;
  for (int run = 0; run < 100; ++run) {
    write_file(on_c(kTrip), old_ledger);
    kill_at_random(start_in_background({"delete", "trip", "1", "--yes"}), run, took, on_c(kTrip), random);
    if (std::filesystem::exists(unfinished)) ++finished;
    const Transcript read = run_with_arguments({"entries", "trip"});
    ASSERT_EQ(read.exit_status, 0) << "run " << run << ": " << read.errors;
    const std::string after = trip_bytes();
    ASSERT_TRUE(after == old_ledger || after == new_ledger) << "run " << run << ": " << after.size() << " bytes";
    EXPECT_EQ(read.output, after == old_ledger ? old_entries : new_entries) << "run " << run;
    ASSERT_FALSE(std::filesystem::exists(unfinished)) << "run " << run;
    ++(after == old_ledger ? old_ones : new_ones);
  }
  std::cerr << "killed deletes: " << old_ones << " left the old ledger, " << new_ones << " the new one; " << finished
            << " of them a change the next command finished\n";
  // The next change removes what the killed ones left beside the ledger.
  ASSERT_EQ(run_with_arguments({"delete", "trip", "1", "--yes"}).exit_status, 0);
  EXPECT_EQ(names_in(on_c("Ledgers")), (std::vector<std::string>{".trip.txt.undo", "trip.txt"}));
}

// A change that a program stopped while it wrote it into the ledger in place
// (Windows without a rename over an open file, as under Wine) leaves the
// ledger torn and the new ledger kept beside it, sealed: the next command
// that opens the ledger, to read it, add to it or change it, finishes the
// change first, and then does what the same command does on the new ledger.
// A kept file without a whole seal for this ledger tells of a write that
// never began: it goes, and the ledger stays as it is.
class UnfinishedChange : public Corrections {
 protected:
  void SetUp() override {
    Corrections::SetUp();
    if (!runs_foreign_program()) GTEST_SKIP() << "only the Windows build writes a change in place";
  }

  /// The ledger after `delete trip 2`, and its check value as the seal tells it.
  const std::string new_ledger_ = kHeaderBytes + kLunch + "\r\n\n" + kTaxi + "\r\n  \r\nnote without end";
  static constexpr std::string_view kNewLedgerCheck = "6d123747376a098a";

  /// The number the host knows the ledger's file by, as a seal tells it.
  [[nodiscard]] std::string ledger_number() const {
    struct stat status{};
    EXPECT_EQ(::stat(on_c(kTrip).c_str(), &status), 0);
    std::ostringstream hexadecimal;
    hexadecimal << std::hex << status.st_ino;
    return hexadecimal.str();
  }

  /// The new ledger kept beside the old one, sealed for it.
  [[nodiscard]] std::string kept_change() const {
    return new_ledger_ + "inkwick unfinished change " + std::to_string(new_ledger_.size()) + " " +
           std::string(kNewLedgerCheck) + " " + ledger_number() + "\n";
  }

  [[nodiscard]] std::filesystem::path unfinished() const { return on_c("Ledgers/.trip.txt.unfinished"); }
};

TEST_F(UnfinishedChange, TheNextCommandFinishesItFirst) {
  const std::vector<std::string> kCommands[] = {
      {"entries", "trip"},
      {"export", "trip", "--format", "csv"},
      {"add", "trip", "01/05/26", "Bus", "2.50"},
      {"delete", "trip", "1", "--yes"},
      {"edit", "trip", "2", "01/03/26", "Cab", "31", "--yes"},
  };
  for (const auto& command : kCommands) {
    // What the command does on the new ledger.
    write_file(on_c(kTrip), new_ledger_);
    const Transcript expected = run_with_arguments(command);
    const std::string expected_ledger = trip_bytes();
    std::filesystem::remove(on_c("Ledgers/.trip.txt.undo"));

    // The new lines over the old, and the old tail after them.
    write_file(on_c(kTrip), new_ledger_ + kStored.substr(new_ledger_.size()));
    write_file(unfinished(), kept_change());
    const Transcript t = run_with_arguments(command);
    EXPECT_EQ(t.output, expected.output) << command[0];
    EXPECT_EQ(t.errors, expected.errors) << command[0];
    EXPECT_EQ(t.exit_status, expected.exit_status) << command[0];
    EXPECT_EQ(trip_bytes(), expected_ledger) << command[0];
    EXPECT_FALSE(std::filesystem::exists(unfinished())) << command[0];
    std::filesystem::remove(on_c("Ledgers/.trip.txt.undo"));
  }
}

TEST_F(UnfinishedChange, AKeptFileThatIsNotWholeIsNoChange) {
  const std::string kept = kept_change();
  std::string changed_byte = kept;
  changed_byte[kHeaderBytes.size()] = 'X';
  std::string other_number = kept;
  other_number.insert(other_number.size() - 1, "0");  // the number of another file
  const struct {
    std::string what;
    std::string bytes;
  } kKept[] = {
      {"seal cut short", kept.substr(0, kept.size() - 3)},
      {"no seal", new_ledger_},
      {"a byte changed", changed_byte},
      {"for another file", other_number},
      {"a byte more", "x" + kept},
      {"empty", ""},
  };
  for (const auto& c : kKept) {
    write_file(on_c(kTrip), kStored);
    write_file(unfinished(), c.bytes);
    const Transcript t = run_with_arguments({"entries", "trip"});
    EXPECT_EQ(t.output, "1\t" + kLunch + "\n2\tpaid back to Ann $-5\n3\t" + kTaxi + "\n4\tnote without end\n")
        << c.what;
    EXPECT_EQ(t.exit_status, 0) << c.what;
    EXPECT_EQ(trip_bytes(), kStored) << c.what;
    EXPECT_FALSE(std::filesystem::exists(unfinished())) << c.what;
  }
}

}  // namespace
}  // namespace inkwick::testing
