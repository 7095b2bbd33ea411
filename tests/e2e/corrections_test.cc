// Correcting a ledger from the command line: entries, delete, edit and undo,
// as a script runs them, with standard output, standard error and the ledger
// compared byte for byte. Lines written by hand, blank lines and line ends
// of either kind stay as they were.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <iostream>
#include <chrono>
#include <cstddef>
#include <random>
#include <string>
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

// A delete killed at any moment leaves the ledger as it was or as the delete
// makes it, whole: never a part of either. Not under Wine, which renames
// nothing over an open file: a change is written into the ledger in place
// there, and a kill between the write and the new end of the file tears it.
using CorrectionsKilledOnPosix = Corrections;

TEST_F(CorrectionsKilledOnPosix, AKilledDeleteLeavesTheOldLedgerOrTheNewOneWhole) {
  std::string old_ledger = kHeaderBytes;
  for (int i = 0; i < 40000; ++i) old_ledger += "entry " + std::to_string(i) + " $1\r\n";
  const std::string new_ledger = kHeaderBytes + old_ledger.substr(old_ledger.find("entry 1 "));
  write_file(on_c(kTrip), old_ledger);

  // How long a whole delete takes here, so that the kills fall all over it.
  const auto start = std::chrono::steady_clock::now();
  int status = 0;
  ::waitpid(start_in_background({"delete", "trip", "1", "--yes"}), &status, 0);
  const auto took = std::chrono::steady_clock::now() - start;
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_EQ(trip_bytes(), new_ledger);

  std::mt19937 random(20);
  const auto longest = std::chrono::duration_cast<std::chrono::microseconds>(took).count() + 1;
  int old_ones = 0;
  int new_ones = 0;
  for (int run = 0; run < 60; ++run) {
    write_file(on_c(kTrip), old_ledger);
    const pid_t pid = start_in_background({"delete", "trip", "1", "--yes"});
    // Over the whole run and a little past it.
    ::usleep(static_cast<useconds_t>(random() % static_cast<unsigned long>(longest + longest / 8)));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    const std::string after = trip_bytes();
    ASSERT_TRUE(after == old_ledger || after == new_ledger) << "run " << run << ": " << after.size() << " bytes";
    ++(after == old_ledger ? old_ones : new_ones);
  }
  std::cerr << "killed deletes: " << old_ones << " left the old ledger, " << new_ones << " the new one\n";
}

}  // namespace
}  // namespace inkwick::testing
