/*
 * Runs pick_ledger against a recent-logs file on temporary drives, with a console that is fed a
 * script of answers. A test stores records, makes a pick through the fixture, then compares the
 * outcome, the exact text printed and the input left unread. The fixture holds the console of the
 * latest pick, so its accessors tell nothing of earlier ones. Two tests put a wrapper round the
 * file system, to make a read fail or to shorten the file between the listing and the lookup.
 */
#include "shell/ledger_picker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "storage/recent_logs.h"
#include "support/faulty_file_system.h"
#include "support/forwarding_file_system.h"
#include "support/ledger_files.h"
#include "support/scripted_console.h"
#include "support/temp_drives.h"

namespace inkwick::shell {
namespace {

using testing::ScriptedConsole;

// What follows the list, up to where the answer is typed, so no line feed ends it. The entry
// variant gives the instruction and then the question; the view variant has them the other way
// round.
const std::string kEntryPrompts =
    "\nPlease enter the number of an above entry.\n"
    "Which inkwick would you like to write to?: ";
const std::string kViewPrompts =
    "\nWhich inkwick would you like to view?\n"
    "Please enter the number of the entry above: ";

// One line of the list: listed(2, "car") is a tab, "(2.)", two spaces, "car" and a line feed.
std::string listed(int number, std::string_view name) {
  return "\t(" + std::to_string(number) + ".)  " + std::string(name) + "\n";
}

class LedgerPicker : public testing::TempDrivesTest {
 protected:
  /// Stores the recent-logs file as the program writes it: "\n" as "\r\n".
  void store_recent_logs(std::string_view text) {
    std::string bytes;
    for (const char c : text) {
      if (c == '\n') bytes.push_back('\r');
      bytes.push_back(c);
    }
    write_file(on_c("Program Files/recentLogs.txt"), bytes);
  }

  PickResult pick(std::string input, PickerVariant variant = PickerVariant::entry) {
    return pick_through(*files_, std::move(input), variant);
  }

  // Takes the file system as an argument so that a test can put a failing or meddling wrapper in
  // front of files_.
  PickResult pick_through(platform::FileSystem& files, std::string input,
                          PickerVariant variant = PickerVariant::entry) {
    // A member, because the tests read the console after this function has returned. Each pick
    // gets a new one, so neither unread input nor printed text carries over from the pick before.
    console_ = std::make_unique<ScriptedConsole>(std::move(input));
    Dialogue dialogue(*console_);
    return pick_ledger(dialogue, files, std::string(storage::kRecentLogsAddress), variant);
  }

  // Both accessors go through console_, which is null until the first pick. Don't hold what they
  // return across another pick, which destroys that console.
  [[nodiscard]] const std::string& output() const { return console_->output(); }
  [[nodiscard]] std::string_view pending() const { return console_->pending(); }

  std::unique_ptr<ScriptedConsole> console_;
};

TEST_F(LedgerPicker, EntryVariantListsChoosesAndEchoesTheFullAddress) {
  store_recent_logs("c:\\program files\\\n\tUntitled\n");
  const PickResult result = pick("1\nnext");
  EXPECT_EQ(result.outcome, PickOutcome::picked);
  EXPECT_EQ(result.full_address, "c:\\program files\\Untitled.txt");
  EXPECT_EQ(output(), listed(1, "Untitled") + kEntryPrompts + "\nFull Address: c:\\program files\\Untitled.txt\n");
  // The picker takes its own answer line and no more; what follows belongs to the dialogue that
  // comes next.
  EXPECT_EQ(pending(), "next");
}

TEST_F(LedgerPicker, ViewVariantAsksInItsOwnWordsAndEchoesNothing) {
  store_recent_logs("c:\\program files\\\n\tUntitled\nC:\\Users\\me\\\n\tGroceries\n");
  const PickResult result = pick("2\n", PickerVariant::view);
  EXPECT_EQ(result.outcome, PickOutcome::picked);
  EXPECT_EQ(result.full_address, "C:\\Users\\me\\Groceries.txt");
  EXPECT_EQ(output(), listed(1, "Untitled") + listed(2, "Groceries") + kViewPrompts);
}

TEST_F(LedgerPicker, EachRecordYieldsItsOwnFullAddress) {
  store_recent_logs(
      "c:\\program files\\\n\tUntitled\n"
      "C:\\LEDGERS\\\n\tcar\n"                     // upper-case drive prefix
      "c:\\Users\\me\\docs\\Music\\\n\tconcerts\n"  // letters c inside the folder
      "c:\\program files\\\n\tUntitled\n"           // a duplicate
      "D:\\books\\\n\tnovels\n"                     // another drive
      "/home/me/ledgers\\\n\tbudget\n"              // a host path
      "c:\\x\\\n\t 2006 Trip \n");                  // blanks and case kept
  const std::vector<std::string> addresses = {
      "c:\\program files\\Untitled.txt",      "C:\\LEDGERS\\car.txt",     "c:\\Users\\me\\docs\\Music\\concerts.txt",
      "c:\\program files\\Untitled.txt",      "D:\\books\\novels.txt",    "/home/me/ledgers\\budget.txt",
      "c:\\x\\ 2006 Trip .txt"};
  // Records 1 and 4 are equal, yet both are listed and both can be chosen: a number stands for a
  // position in the file, not for a distinct ledger. Each round lists the whole file on a new
  // console, so the output compared after the loop is that of the seventh pick.
  for (std::size_t n = 1; n <= addresses.size(); ++n) {
    const PickResult result = pick(std::to_string(n) + "\n", PickerVariant::view);
    EXPECT_EQ(result.outcome, PickOutcome::picked);
    EXPECT_EQ(result.full_address, addresses[n - 1]) << n;
  }
  EXPECT_EQ(output(), listed(1, "Untitled") + listed(2, "car") + listed(3, "concerts") + listed(4, "Untitled") +
                          listed(5, "novels") + listed(6, "budget") + listed(7, " 2006 Trip ") + kViewPrompts);
}

TEST_F(LedgerPicker, EveryRecordIsListedAndCanBeChosenHoweverManyThereAre) {
  std::string text;
  std::string listing;
  for (int i = 1; i <= 250; ++i) {
    text += "c:\\program files\\\n\tledger " + std::to_string(i) + "\n";
    listing += listed(i, "ledger " + std::to_string(i));
  }
  // A long name and a long folder line, longer than any line buffer of old.
  const std::string long_folder = "c:\\" + std::string(300, 'f') + "\\";
  const std::string long_name(500, 'n');
  // Record 251 has a folder line of 304 characters and a name of 500. Record 252 stands behind it
  // because a long line split in two would shift the number or the address of whatever follows.
  text += long_folder + "\n\t" + long_name + "\nc:\\after\\\n\tlast\n";
  listing += listed(251, long_name) + listed(252, "last");
  store_recent_logs(text);

  EXPECT_EQ(pick("21\n", PickerVariant::view).full_address, "c:\\program files\\ledger 21.txt");
  EXPECT_EQ(output(), listing + kViewPrompts);
  EXPECT_EQ(pick("251\n").full_address, long_folder + long_name + ".txt");
  EXPECT_EQ(pick("252\n").full_address, "c:\\after\\last.txt");
}

TEST_F(LedgerPicker, ANumberThatIsNotListedIsAnsweredAndAskedAgain) {
  store_recent_logs("c:\\a\\\n\tone\nc:\\b\\\n\ttwo\n");
  // 0, 3, -1 and a number too large for 64 bits all get the range message, and x gets the other
  // one. The large number must neither wrap round into the range nor be taken for something that
  // is not a number.
  const PickResult result = pick("0\n3\n-1\n99999999999999999999999\nx\n2\n");
  EXPECT_EQ(result.full_address, "c:\\b\\two.txt");
  // The last line of kEntryPrompts alone: a refused answer repeats the question, not the
  // instruction above it.
  const std::string ask = "Which inkwick would you like to write to?: ";
  const std::string not_listed = "\nThere is no inkwick with that number. Please enter a number from 1 to 2.\n";
  const std::string not_a_number = "\nThat is not a number. Please enter a number.\n";
  EXPECT_EQ(output(), listed(1, "one") + listed(2, "two") + kEntryPrompts + not_listed + ask + not_listed + ask +
                          not_listed + ask + not_listed + ask + not_a_number + ask +
                          "\nFull Address: c:\\b\\two.txt\n");
}

TEST_F(LedgerPicker, AFileWithoutRecordsSaysNoInkwickWasStartedYet) {
  // No bytes, a blank line, and a folder line with no name line after it: half a record counts as
  // none.
  for (const char* text : {"", "\n", "c:\\program files\\\n"}) {
    store_recent_logs(text);
    const PickResult result = pick("1\n");
    EXPECT_EQ(result.outcome, PickOutcome::no_ledger_yet) << text;
    EXPECT_EQ(output(), "\nNo inkwick has been started yet. Choose 1 at the main menu to start one.\n");
    EXPECT_EQ(pending(), "1\n") << "nothing is asked";
  }
}

TEST_F(LedgerPicker, AMissingRecentLogsFileIsLeftToTheCallersNumberedError) {
  // Nothing was stored, so there is no file to open. The picker must stay silent and leave the
  // input alone, since the caller still has a message to show and an acknowledgement to read.
  const PickResult result = pick("1\n");
  EXPECT_EQ(result.outcome, PickOutcome::cannot_read);
  EXPECT_EQ(output(), "");
  EXPECT_EQ(pending(), "1\n");
}

TEST_F(LedgerPicker, AFailedReadIsAFailureNeverAShorterList) {
  store_recent_logs("c:\\a\\\n\tone\nc:\\b\\\n\ttwo\n");
  // The first read fails while listing; the third while finding the one
  // chosen, after the list was read whole.
  for (const std::size_t nth : {std::size_t{1}, std::size_t{3}}) {
    SCOPED_TRACE(nth);
    testing::FaultyFileSystem faulty(*files_, testing::FaultyFileSystem::Fault::read, nth);
    const PickResult result = pick_through(faulty, "2\n");
    EXPECT_EQ(result.outcome, PickOutcome::cannot_read);
    EXPECT_EQ(result.reason, testing::FaultyFileSystem::read_failure());
    // In the second round the list and the question are already out, so the output is not empty.
    // What must not appear is the echo of an address, which would pass off an unread record as
    // chosen.
    EXPECT_EQ(output().find("Full Address"), std::string::npos);
  }
}

/// Cuts the recent-logs file short after the picker has listed it, as a
/// user with an editor might.
class ShortenedAfterListing final : public testing::ForwardingFileSystem {
 public:
  ShortenedAfterListing(platform::FileSystem& inner, std::filesystem::path host)
      : ForwardingFileSystem(inner), host_(std::move(host)) {}
  platform::Opened<platform::InputFile> open_for_reading(const std::string& path) override {
    // The picker opens the file once to list and once to look up the choice. Cutting it to 0 bytes
    // just before the second open makes the lookup meet the end of the file where the list had a
    // record.
    if (++opens_ == 2) std::filesystem::resize_file(host_, 0);
    return inner_.open_for_reading(path);
  }

 private:
  // The file's path on the host, which std::filesystem needs in place of the program's own address
  // for it.
  std::filesystem::path host_;
  // Counts opens for reading of any path, so the cut comes at the right moment only while the
  // picker opens nothing else in between.
  int opens_ = 0;
};

TEST_F(LedgerPicker, ARecordGoneByTheTimeItIsChosenIsAFailureNotAnotherLedger) {
  store_recent_logs("c:\\a\\\n\tone\n");
  ShortenedAfterListing shortened(*files_, on_c("Program Files/recentLogs.txt"));
  // An empty file at the listing would mean no_ledger_yet. Here record 1 was already offered, so
  // the same empty file is a failure.
  const PickResult result = pick_through(shortened, "1\n");
  EXPECT_EQ(result.outcome, PickOutcome::cannot_read);
  EXPECT_EQ(result.reason, platform::FileProblem::changed_while_read);
}

TEST_F(LedgerPicker, RecordsAppendedByTheProgramArePickedBack) {
  const std::string address(storage::kRecentLogsAddress);
  // Asserted, because the picks below mean nothing unless both records were written.
  ASSERT_EQ(testing::append_recent_logs_record(*files_, address, "c:\\program files\\", "Groceries"),
            storage::WriteResult::done);
  ASSERT_EQ(testing::append_recent_logs_record(*files_, address, "C:\\Users\\me\\", "car"),
            storage::WriteResult::done);
  // Appending keeps the earlier numbers: the newer record is 2 and the first stays 1.
  EXPECT_EQ(pick("2\n").full_address, "C:\\Users\\me\\car.txt");
  EXPECT_EQ(pick("1\n").full_address, "c:\\program files\\Groceries.txt");
}

}  // namespace
}  // namespace inkwick::shell
