// Files that are no ledgers, damaged recent-logs records, and what standard
// error is told when a numbered error ends the program: the real program,
// scripted input, real files in a temporary drives folder.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "e2e/harness.h"
#include "support/ledger_texts.h"

namespace inkwick::testing {
namespace {
namespace fs = std::filesystem;

// Sets up a recent-logs file or a ledger that cannot be used, plays a session against it and
// checks both the dialogue and standard error. Three of the tests are tables: a case pairs the
// session that reaches the file with the numbered error it must end in, and the special-file cases
// also carry the function that makes the file. Cases of one table share a drives folder, so each
// loop removes what the last case left before the next session runs.
const std::string kRecentLogs = "C:\\Program Files\\recentLogs.txt";
const std::string kLedger = "C:\\Ledgers\\Trip.txt";

// The sessions that meet the recent-logs file or the ledger first, each
// ending at the numbered error's acknowledgement.
const std::string kViewPicked = "3\n1\n\n";
// The date, description and amount are all given, so the failure comes when the entry is appended
// and not while the listing is read.
const std::string kEntryPicked = "2\n1\n08/21/06\nGas\n12.5\n\n\n";
// No ledger number follows the menu choice, because this session has to fail while the recent logs
// are read.
const std::string kViewListing = "3\n\n";
const std::string kEntryListing = "2\n\n";
// The name and the folder together give the path in kLedger, so whatever stands at ledger() is in
// the new file's way.
const std::string kCreateTrip = "1\nTrip\nC:\\Ledgers\n\n\n";

class SpecialFilesOnPosix : public ProgramTest {
 protected:
  fs::path ledger() const { return on_c("Ledgers/Trip.txt"); }
  fs::path logs() const { return on_c("Program Files/recentLogs.txt"); }
  // A record is two lines, the folder and then a tab with the name. This one makes Trip entry 1,
  // the number that kViewPicked and kEntryPicked choose.
  void record_trip() { write_file(logs(), crlf("C:\\Ledgers\\\n\tTrip\n")); }
  // mkfifo fails on a path that exists, so the place must be cleared first. A failed ASSERT leaves
  // this helper but not the test that called it.
  static void make_fifo(const fs::path& at) {
    fs::create_directories(at.parent_path());
    ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0);
  }
  static void link_to(const fs::path& at, const char* target) {
    fs::create_directories(at.parent_path());
    fs::create_symlink(target, at);
  }
};

TEST_F(SpecialFilesOnPosix, ARecentLogsFileThatIsNoRegularFileEndsAtOnceWithThePickersError) {
  struct Case {
    std::string what;
    std::function<void(const fs::path&)> make;
    std::string input;
    std::string error;
  };
  const Case cases[] = {
      // A FIFO would wait for a writer for ever; /dev/zero never ends.
      {"a FIFO, viewing", make_fifo, kViewListing, kError5},
      {"a FIFO, adding entries", make_fifo, kEntryListing, kError3},
      {"a link to /dev/zero, viewing", [](const fs::path& at) { link_to(at, "/dev/zero"); }, kViewListing, kError5},
      {"a link to /dev/zero, adding entries", [](const fs::path& at) { link_to(at, "/dev/zero"); }, kEntryListing,
       kError3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // remove_all takes away a symbolic link itself and not its target, and a missing file is no
    // error on the first pass.
    fs::remove_all(logs());
    c.make(logs());
    const Transcript t = run(c.input);
    // A program that opened the FIFO and waited would be killed at the harness's time limit, and
    // this flag is how that shows.
    EXPECT_FALSE(t.timed_out);
    // The status is 0 although the session ends in an error; a killed program would give -1.
    EXPECT_EQ(t.exit_status, 0);
    EXPECT_TRUE(t.output.ends_with(c.error)) << t.output;
    // The whole of standard error is compared, so a second line would fail the test too. The file
    // is named twice, by its path on C: and by its host path.
    EXPECT_EQ(t.errors, "inkwick: cannot read " + kRecentLogs + " (" + logs().string() + "): Not a regular file\n");
  }
}

TEST_F(SpecialFilesOnPosix, ALedgerThatIsNoRegularFileIsRefusedWithItsOwnError) {
  struct Case {
    std::string what;
    std::function<void(const fs::path&)> make;
    std::string input;
    std::string error;
    std::string doing;
  };
  const auto dev_null = [](const fs::path& at) { link_to(at, "/dev/null"); };
  const Case cases[] = {
      // An entry appended to /dev/null would be stored nowhere.
      {"a link to /dev/null, an entry", dev_null, kEntryPicked, kError4, "cannot append to"},
      {"a link to /dev/null, the view", dev_null, kViewPicked, kError6, "cannot read"},
      {"a FIFO, an entry", make_fifo, kEntryPicked, kError4, "cannot append to"},
      {"a FIFO, the view", make_fifo, kViewPicked, kError6, "cannot read"},
      {"a FIFO, a new ledger", make_fifo, kCreateTrip, kError2, "cannot create"},
      {"a link to /dev/zero, the view", [](const fs::path& at) { link_to(at, "/dev/zero"); }, kViewPicked, kError6,
       "cannot read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The whole folder goes and the record is written afresh, so Trip is the sole entry at the
    // start of each case; the function in make creates the folder again.
    fs::remove_all(on_c("Ledgers"));
    fs::remove_all(logs());
    record_trip();
    c.make(ledger());
    const Transcript t = run(c.input);
    EXPECT_FALSE(t.timed_out);
    EXPECT_TRUE(t.output.ends_with(c.error)) << t.output;
    // Reading /dev/null gives no bytes, which could pass for an empty ledger with a subtotal of
    // zero.
    EXPECT_EQ(t.output.find("The subtotal for this"), std::string::npos);
    EXPECT_EQ(t.errors, "inkwick: " + c.doing + " " + kLedger + " (" + ledger().string() + "): Not a regular file\n");
  }
}

class DamagedRecentLogs : public ProgramTest {};

TEST_F(DamagedRecentLogs, AFarTooLongLineIsListedAsDamagedAndChoosingItOpensNothing) {
  // The long line is the name in the first of two records. The good record after it shows that the
  // damage does not spread to its neighbour.
  const std::string huge(100'000, 'x');
  write_file(on_c("Program Files/recentLogs.txt"),
             crlf("C:\\Ledgers\\\n\t" + huge + "\nC:\\Ledgers\\\n\tTrip\n"));
  write_file(on_c("Ledgers/Trip.txt"), crlf("trip\n"));
  // The damaged record keeps its number, so Trip is entry 2 and not 1.
  const std::string listing =
      "\t(1.)  *** a damaged record: one of its lines is far too long ***\n"
      "\t(2.)  Trip\n";
  const std::string prompts =
      "\nWhich inkwick would you like to view?\n"
      "Please enter the number of the entry above: ";
  // View, entry 1, which is refused and leads back to the menu; view again, entry 2, which opens;
  // then x to leave.
  const Transcript t = run("3\n1\n3\n2\nx\n");
  EXPECT_EQ(t.output, kStart + "\n\t\tView Inkwick\n\n" + listing + prompts +
                          "\nThat record is damaged: one of its lines is far too long to name an inkwick, so it "
                          "cannot be opened.\n" +
                          kMenu + "\n\t\tView Inkwick\n\n" + listing + prompts + "trip\n\n\n" +
                          "\n\tThe subtotal for this inkwick is $0\n\n" + "Full Address:  C:\\Ledgers\\Trip.txt\n\n" +
                          kMenu);
  EXPECT_EQ(t.errors, "");
}

class ErrorReasons : public ProgramTest {};

TEST_F(ErrorReasons, EveryNumberedErrorTellsStandardErrorWhichFileAndWhyInOneLine) {
  struct Case {
    std::string input;
    std::string error;
    std::string told;  // how the line on standard error begins
  };
  // The first two cases fail because the loop removes the recent-logs file; the third fails
  // because its folder does not exist.
  const Case cases[] = {
      {kViewListing, kError5, "inkwick: cannot read " + kRecentLogs},
      {kEntryListing, kError3, "inkwick: cannot read " + kRecentLogs},
      {"1\nTrip\nC:\\No Such Folder\n\n\n", kError2, "inkwick: cannot create C:\\No Such Folder\\Trip.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    fs::remove_all(on_c("Program Files/recentLogs.txt"));
    const Transcript t = run(c.input);
    EXPECT_TRUE(t.output.ends_with(c.error)) << t.output;
    // Standard error says which file and why; standard output is as it was.
    const std::size_t at = t.errors.find(c.told);
    // This has to be an ASSERT: substr below would throw if it were given npos as its start.
    ASSERT_NE(at, std::string::npos) << t.errors;
    const std::string line = t.errors.substr(at, t.errors.find('\n', at) - at);
    // The search starts behind the expected beginning, so the colon after the program's name
    // cannot satisfy it; the one found stands before the reason.
    EXPECT_NE(line.find(": ", c.told.size()), std::string::npos) << line;
    EXPECT_EQ(t.output.find("inkwick: "), std::string::npos);
  }
  // Without a numbered error nothing is told.
  EXPECT_EQ(run("4\n\nx\n").errors, "");
}

}  // namespace
}  // namespace inkwick::testing
