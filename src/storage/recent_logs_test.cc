/*
 * Checks the recent-logs records from their text form to the file on disk. The parsing tests work
 * on strings alone and compare the whole list of records found. The file tests run on temporary
 * drives and compare the file's exact bytes, because a record must be there whole or not at all.
 * Limits on the process and programs writing at the same time are tried out in child processes.
 */
#include "storage/recent_logs.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <sstream>
#include <string>
#include <vector>

#include "storage/whole_file_loader.h"
#include "support/child_processes.h"
#include "support/ledger_files.h"
#include "support/temp_drives.h"

namespace inkwick::storage {

// GoogleTest finds this by the namespace of its argument, so it must stand beside LedgerRecord and
// outside the unnamed namespace.
void PrintTo(const LedgerRecord& record, std::ostream* out) {
  *out << "{" << ::testing::PrintToString(record.folder) << ", " << ::testing::PrintToString(record.name) << "}";
}

namespace {

using testing::append_recent_logs_record;
using testing::recent_logs_records;
using testing::run_in_children;

TEST(RecentLogsRecord, FolderLineThenTabAndNameLine) {
  // The text has plain line feeds; carriage returns appear only in the file.
  EXPECT_EQ(recent_logs_record("c:\\program files\\", "Groceries"), "c:\\program files\\\n\tGroceries\n");
  EXPECT_EQ(LedgerRecord({"c:\\program files\\", "Untitled"}).full_address(), "c:\\program files\\Untitled.txt");
}

TEST(RecentLogsParsing, EveryNameLineIsARecordWithTheLineBeforeItAsItsFolder) {
  struct Case {
    std::string loaded;
    std::vector<LedgerRecord> records;
  };
  // Many of the texts end in an additional line feed; the empty line it makes must not add a
  // record.
  const Case cases[] = {
      {"\n", {}},
      {"c:\\orphan folder\\\n\n", {}},
      {"c:\\program files\\\n\tUntitled\n\n", {{"c:\\program files\\", "Untitled"}}},
      {"c:\\a\\\n\tone\nC:\\B\\\n\t two \n\n", {{"c:\\a\\", "one"}, {"C:\\B\\", " two "}}},
      // Folders the drive-prefix search would miss, and letters c: elsewhere.
      {"D:\\books\\\n\tnovel\n/home/me/ledgers\\\n\tbudget\nc:/fwd/\n\tslash\n\n",
       {{"D:\\books\\", "novel"}, {"/home/me/ledgers\\", "budget"}, {"c:/fwd/", "slash"}}},
      {"c:\\docs\\Music\\\n\tabc:\\c\n\n", {{"c:\\docs\\Music\\", "abc:\\c"}}},
      // A tab inside a line does not start a record.
      {"c:\\my\tfolder\\\n\tmy\tname\n\n", {{"c:\\my\tfolder\\", "my\tname"}}},
      // Without its line ends, and a name line first with no folder before it.
      {"\tlonely\nc:\\x\\\n\tlast", {{"", "lonely"}, {"c:\\x\\", "last"}}},
      {"c:\\x\\\n\t\n\n", {{"c:\\x\\", ""}}},
  };
  for (const Case& c : cases) EXPECT_EQ(recent_logs_records(c.loaded), c.records) << c.loaded;
}

TEST(RecentLogsParsing, ALineFarLongerThanAnyRecordIsCutAndItsRecordDamaged) {
  // One character over the limit even before a tab or a folder's beginning is put in front of it.
  const std::string huge(kLongestKeptLine + 1, 'n');
  const std::string kept(kLongestKeptLine - 1, 'n');  // the tab is kept too
  // With its tab this is exactly 4096 characters, the longest line that is kept whole.
  const std::string fits(kLongestKeptLine - 1, 'f');
  struct Case {
    std::string text;
    std::vector<LedgerRecord> records;
  };
  // The cut counts what stands before the long run: after "c:\" there is room for 4093 of its
  // characters, after a tab for 4095. The mark of a long line must last for one record at most, so
  // the record that follows is whole again.
  const Case cases[] = {
      {"c:\\a\\\n\t" + huge + "\nc:\\b\\\n\tok\n",
       {{"c:\\a\\", kept, true}, {"c:\\b\\", "ok", false}}},
      // The folder line too long: the record after it is damaged, not the next.
      {"c:\\" + huge + "\n\tname\nc:\\b\\\n\tok\n",
       {{"c:\\" + std::string(kLongestKeptLine - 3, 'n'), "name", true}, {"c:\\b\\", "ok", false}}},
      // A line of exactly the longest kept length is whole.
      {"c:\\a\\\n\t" + fits + "\n", {{"c:\\a\\", fits, false}}},
      // A long line that is no name line hides nothing after it.
      {huge + "\n" + huge + "\nc:\\a\\\n\tafter\n", {{"c:\\a\\", "after", false}}},
  };
  for (const Case& c : cases) EXPECT_EQ(recent_logs_records(c.text), c.records) << c.text.size();
}

class RecentLogsFile : public testing::TempDrivesTest {
 protected:
  // The address as the program knows it; host() is where the same file lies on the test machine,
  // for looking at its bytes directly.
  const std::string address_ = "C:\\Program Files\\recentLogs.txt";
  [[nodiscard]] std::filesystem::path host() const { return on_c("Program Files/recentLogs.txt"); }
};

TEST_F(RecentLogsFile, RecordsAreAppendedWithWindowsLineEnds) {
  EXPECT_EQ(append_recent_logs_record(*files_, address_, "c:\\program files\\", "Untitled"), WriteResult::done);
  EXPECT_EQ(append_recent_logs_record(*files_, address_, "C:\\Users\\me\\", "car"), WriteResult::done);
  // recent_logs_record ends its lines with "\n" alone, so the "\r" seen here is put in when the
  // file is written.
  EXPECT_EQ(file_bytes(host()), "c:\\program files\\\r\n\tUntitled\r\nC:\\Users\\me\\\r\n\tcar\r\n");
}

TEST_F(RecentLogsFile, ARecordIsTakenBackOnlyWhileNothingWasAppendedAfterIt) {
  ASSERT_EQ(append_recent_logs_record(*files_, address_, "c:\\a\\", "kept"), WriteResult::done);
  // Taken after a first record, so that taking back must stop at the right place and not merely
  // empty the file.
  const std::string before = file_bytes(host());
  AppendedRecord first = append_record_of_new_ledger(*files_, address_, "c:\\b\\", "first");
  ASSERT_EQ(first.written, WriteResult::done);
  // An error code that tests false means that the record was taken back.
  EXPECT_FALSE(take_back_record(first));
  EXPECT_EQ(file_bytes(host()), before);

  // Another copy's record after it: neither is taken off.
  AppendedRecord second = append_record_of_new_ledger(*files_, address_, "c:\\b\\", "second");
  // Appended while `second` still has the file open: holding a record for taking back must not
  // keep others from writing.
  ASSERT_EQ(append_recent_logs_record(*files_, address_, "c:\\c\\", "other"), WriteResult::done);
  const std::string both = file_bytes(host());
  // Cutting the file back to where `second` began would lose the other record as well, so the call
  // refuses and changes nothing.
  EXPECT_EQ(take_back_record(second), platform::FileProblem::appended_since);
  EXPECT_EQ(file_bytes(host()), both);
  EXPECT_EQ(both, before + "c:\\b\\\r\n\tsecond\r\nc:\\c\\\r\n\tother\r\n");
}

TEST_F(RecentLogsFile, FailuresAreReportedAndLeaveNoPartOfARecord) {
  // Appending creates a missing file but not the folder it belongs in, so the open already fails.
  std::filesystem::remove_all(on_c("Program Files"));
  EXPECT_EQ(append_recent_logs_record(*files_, address_, "c:\\x\\", "y"), WriteResult::cannot_open);

  std::filesystem::create_directories(host().parent_path());
  // /dev/full can be opened but refuses every write. The expected result is cannot_open, so the
  // link must be turned down for what it leads to, before a write is tried.
  std::filesystem::create_symlink("/dev/full", host());
  const Written refused = append_recent_logs_record(*files_, address_, "c:\\x\\", "y");
  EXPECT_EQ(refused, WriteResult::cannot_open);
  EXPECT_EQ(refused.reason, platform::FileProblem::not_a_regular_file);

  // Removes the link itself and not the device it points to.
  std::filesystem::remove(host());
  ASSERT_EQ(append_recent_logs_record(*files_, address_, "c:\\x\\", "first"), WriteResult::done);
  const std::string before = file_bytes(host());
  // The size limit and the ignored signal hold for a whole process, so they are set in a child and
  // leave the other tests alone.
  EXPECT_TRUE(run_in_children(1, [&](int) {
    // Room for the folder line but not the name line.
    std::signal(SIGXFSZ, SIG_IGN);
    // The new record takes 16 bytes in the file, 7 for the folder line and 9 for the name line.
    // Room for 8 lets the write begin but not end. Unless SIGXFSZ is ignored, passing the limit
    // would kill the child instead of making the write fail.
    const auto limit = static_cast<rlim_t>(before.size() + 8);
    const rlimit file_size{limit, limit};
    // Checked first, so that a limit that could not be set fails the test.
    return ::setrlimit(RLIMIT_FSIZE, &file_size) == 0 &&
           append_recent_logs_record(*files_, address_, "c:\\x\\", "second") == WriteResult::cannot_write;
  }));
  // Whatever part of the record got into the file must be gone again.
  EXPECT_EQ(file_bytes(host()), before);
}

TEST_F(RecentLogsFile, TwoProgramsRecordingAtOnceKeepEachRecordTogether) {
  constexpr int kRecords = 500;
  ASSERT_TRUE(run_in_children(2, [&](int child) {
    // Each child makes its own file system, as two separate programs would, and does not share the
    // one in files_.
    const auto files = platform::native_file_system();
    for (int i = 0; i < kRecords; ++i) {
      // The same id goes into both lines, so a folder line paired with another record's name can
      // be told. Child 1 at 7 writes "c:\folder 1-7\" and "name 1-7".
      const std::string id = std::to_string(child) + "-" + std::to_string(i);
      if (append_recent_logs_record(**files, address_, "c:\\folder " + id + "\\", "name " + id) != WriteResult::done) {
        return false;
      }
    }
    return true;
  }));

  const auto file = files_->open_for_reading(address_).file;
  ASSERT_NE(file, nullptr);
  const std::vector<LedgerRecord> records = recent_logs_records(load_whole_file(*file));
  // Both children's 500 records must be there, 1000 in all. Without this check, lost records would
  // go unnoticed, as the loop below looks only at those that were found.
  ASSERT_EQ(records.size(), 2U * kRecords);
  for (const LedgerRecord& record : records) {
    // Skips the 5 characters of "name " to get the id, and builds from it the folder that must
    // stand before this name.
    EXPECT_EQ(record.folder, "c:\\folder " + record.name.substr(5) + "\\");
  }
}

}  // namespace
}  // namespace inkwick::storage
