/*
 * Checks the ledger's text and files byte for byte. The first tests only compare composed strings;
 * the LedgerFile tests write through a file system on temporary drives, by a Windows-style
 * address, and then read the same file by its host path. Child processes provide what one process
 * cannot easily do to itself: a limit on file growth, a lock held by somebody else, and two
 * writers at once. Most failure tests look at the file's bytes as well as the result, since a
 * failed write must leave the old content as it was.
 */
#include "storage/ledger_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include <csignal>
#include <cstdint>
#include <functional>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/child_processes.h"
#include "support/ledger_files.h"
#include "support/ledger_texts.h"
#include "support/temp_drives.h"

namespace inkwick::storage {
namespace {

using testing::create_ledger_file;
using testing::replace_ledger_file;
using testing::run_in_children;
using testing::TempDrivesTest;

std::string dots(std::size_t count) { return std::string(count, '.'); }

// Spelled out here rather than taken from the code under test, so that a change to the stored
// format fails. It has plain "\n" ends because it is compared with the string ledger_header
// returns, not with the file's bytes.
const std::string kColumnHeader = "DATE\t\t\tDESCRIPTION\t\t\t\tAMOUNT\n\n";
/// The header of a ledger named groceries, as the file stores it.
const std::string kGroceriesHeaderBytes = testing::ledger_header_bytes("Groceries");

TEST(LedgerHeader, TitleLineUpperCasesOnlyAFirstSmallLetter) {
  struct Case {
    std::string name;
    std::string title;
  };
  // "zoo" and "{a" sit on either side of the end of the small letters: 'z' is the last one and '{'
  // the next character. A leading blank, digit or "$" is the first character, so the letter after
  // it stays small. The byte \xe9 is not ASCII and stays as it is.
  for (const Case& c : {Case{"groceries", "Groceries"}, Case{"Car", "Car"}, Case{"2006 car", "2006 car"},
                        Case{" car", " car"}, Case{"Untitled", "Untitled"}, Case{"x", "X"}, Case{"$ave", "$ave"},
                        Case{"\xe9t\xe9", "\xe9t\xe9"}, Case{"zoo", "Zoo"}, Case{"{a", "{a"}}) {
    EXPECT_EQ(ledger_header(c.name), "\t\t\t" + c.title + " Inkwick\n\n" + kColumnHeader) << c.name;
  }
}

// The first five fields follow the order of EntryFields, which the test fills by position; `line`
// is the expected result.
struct EntryCase {
  std::string date;
  std::string description;
  std::string amount;
  bool dollar;
  // Given by hand, since compose_entry_line takes it as it comes and does not work it out from the
  // amount: "1234.567" has 8 characters, 2 more than 6, and "12345678.00" has 11, 5 more.
  std::size_t overflow;
  std::string line;
};

TEST(EntryLine, DotLeaderDotFillAndAmountMark) {
  // With 39 of the column's 40 characters taken, one dot is left. An overflow of 5 makes that 44,
  // where the fill must stop at none.
  const std::string desc39(39, 'd');
  const EntryCase cases[] = {
      // The worked example.
      {"08/21/06", "GAS", "12.50", true, 0, "08/21/06................GAS.....................................$12.50"},
      // No date, no amount: no "$".
      {"...NA...", "Lunch", "NA", false, 0, "...NA...................Lunch...................................NA"},
      {"...NA...", "Lunch", "NA", false, 0, "...NA..." + dots(16) + "Lunch" + dots(35) + "NA"},
      // A 39-character description keeps one dot before a short amount...
      {"08/21/06", desc39, "5.00", true, 0, "08/21/06" + dots(16) + desc39 + ".$5.00"},
      // ...and none before a long one.
      {"08/21/06", desc39, "12345678.00", true, 5, "08/21/06" + dots(16) + desc39 + "$12345678.00"},
      // Description and overflow exactly filling the column.
      {"08/21/06", std::string(38, 'e'), "1234.567", true, 2, "08/21/06" + dots(16) + std::string(38, 'e') + "$1234.567"},
      // A nine-character date shifts the rest of the line.
      {"08/21/061", "GAS", "5.00", true, 0, "08/21/061" + dots(16) + "GAS" + dots(37) + "$5.00"},
      // An amount longer than the usual 19 characters simply makes the line longer.
      {"01/02/03", "X", std::string(25, '9'), true, 19, "01/02/03" + dots(16) + "X" + dots(20) + "$" + std::string(25, '9')},
  };
  for (const EntryCase& c : cases) {
    EXPECT_EQ(compose_entry_line({c.date, c.description, c.amount, c.dollar, c.overflow}), c.line) << c.line;
  }
}

TEST(EntryLine, DotFillCountsCharactersNotBytes) {
  // Every description is 10 characters, whatever its bytes, so every line
  // gets 30 dots of fill and its "$" in the same character column.
  const std::string descriptions[] = {
      "Cafe creme",
      "Caf\xC3\xA9 cr\xC3\xA8me",                                        // accented Latin
      "\xCE\xBA\xCE\xB1\xCF\x86\xCE\xAD \xCE\xBC\xCE\xB5 \xCE\xB3\xCE\xB1",  // Greek
      "\xE5\x92\x96\xE5\x95\xA1\xE5\x92\x8C\xE8\x9B\x8B\xE7\xB3\x95\xE5\x92\x8C tea",  // CJK, one each
      "\xF0\x9F\x8D\xB0 and tea!",                                      // an emoji
      "Caf\xE9 cr\xE8me",                                                // a single-byte code page
  };
  for (const std::string& description : descriptions) {
    // Counting bytes would break this: the Greek text has 18 bytes, which would leave 22 dots
    // instead of 30.
    EXPECT_EQ(compose_entry_line({"08/21/06", description, "4.50", true, 0}),
              "08/21/06" + dots(16) + description + dots(30) + "$4.50")
        << description;
  }
  // 39 characters in 78 bytes leave one dot, as 39 plain letters do.
  std::string accented39;
  for (int i = 0; i < 39; ++i) accented39 += "\xC3\xA9";
  EXPECT_EQ(compose_entry_line({"08/21/06", accented39, "5.00", true, 0}), "08/21/06" + dots(16) + accented39 + ".$5.00");
  // As with plain letters, 39 characters and an overflow of 5 leave no dot.
  EXPECT_EQ(compose_entry_line({"08/21/06", accented39, "12345678.00", true, 5}),
            "08/21/06" + dots(16) + accented39 + "$12345678.00");
}

TEST(EntryLine, AmountsLineUpInTheirColumns) {
  // Columns counted from 1, for an eight-character date and "GAS".
  struct Case {
    std::string amount;
    std::size_t overflow;
    std::size_t fill;
    std::size_t dollar_column;
    std::size_t length;
  };
  // For "5.00", 8 + 16 + 3 + 37 = 64 characters come before the "$", which puts it in column 65.
  // Amounts of up to six characters all start there. Longer ones move the "$" to the left by their
  // overflow, so "1234.56" and "12345.67" end in column 71 just as "123.45" does.
  for (const Case& c : {Case{"5.00", 0, 37, 65, 69}, Case{"12.50", 0, 37, 65, 70}, Case{"123.45", 0, 37, 65, 71},
                        Case{"1234.56", 1, 36, 64, 71}, Case{"12345.67", 2, 35, 63, 71}}) {
    const std::string line = compose_entry_line({"08/21/06", "GAS", c.amount, true, c.overflow});
    EXPECT_EQ(line, "08/21/06" + dots(16) + "GAS" + dots(c.fill) + "$" + c.amount);
    // find counts from 0, the columns from 1.
    EXPECT_EQ(line.find('$') + 1, c.dollar_column) << c.amount;
    EXPECT_EQ(line.size(), c.length) << c.amount;
  }
}

TEST(EntryLine, LongestLineTheLimitsAllowIsEightyFourCharacters) {
  // 9 for the date, 16 for the leader, 39 for the description, 1 for the "$" and 19 for the amount
  // make 84. The fill adds nothing, since 39 + 13 is more than 40.
  const std::string line =
      compose_entry_line({std::string(9, '1'), std::string(39, 'd'), std::string(19, '9'), true, 13});
  EXPECT_EQ(line.size(), 84U);
}

class LedgerFile : public TempDrivesTest {
 protected:
  // The address as the program is given it. It must name the same file as host(), or the byte
  // checks would look at another one.
  const std::string address_ = "C:\\Program Files\\groceries.txt";
  [[nodiscard]] std::filesystem::path host() const { return on_c("Program Files/groceries.txt"); }
};

/// The names in a host folder.
std::vector<std::string> names_in(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  // A directory iterator gives names in no fixed order; sorted, they can be compared with a list.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(LedgerFirstLine, IsATitleLineOrAnEntryLineAsTheProgramWritesThem) {
  struct Case {
    std::string line;
    bool ledger;
  };
  // The dates probe the limit of 9 characters. "12/25/06é" has 9 characters in 10 bytes and
  // passes, so characters are what counts; "01/02/2026" has 10 and fails. A date of nine dots runs
  // into the leader, which is then found at position 0. A title line needs both its indent and its
  // end: each of them alone is refused, but an empty name between them is accepted.
  for (const Case& c : {
           Case{"\t\t\tGroceries Inkwick", true},
           Case{"\t\t\t Inkwick", true},
           Case{"\t\t\tCafé crème Inkwick", true},
           Case{compose_entry_line({.date = "08/21/06", .description = "Gas", .amount = "12.50"}), true},
           Case{compose_entry_line({.date = "...NA...", .description = "GAS", .amount = "NA", .dollar = false}),
                true},
           Case{compose_entry_line({.date = "12/25/06é", .description = "x", .amount = "1.00"}), true},
           Case{compose_entry_line({.date = ".........", .description = "x", .amount = "1.00"}), true},
           Case{"# ~/.bashrc: executed by bash(1) for non-login shells.", false},
           Case{"Groceries Inkwick", false},
           Case{"\t\t\tGroceries", false},
           Case{"01/02/2026" + dots(16) + "Lunch", false},
           Case{"DATE\t\t\tDESCRIPTION\t\t\t\tAMOUNT", false},
           Case{"", false},
       }) {
    EXPECT_EQ(is_ledger_first_line(c.line), c.ledger) << c.line;
  }
}

TEST_F(LedgerFile, NewLedgerHoldsExactlyTheHeaderWithWindowsLineEnds) {
  EXPECT_EQ(create_ledger_file(*files_, address_, "groceries"), WriteResult::done);
  // Compares the raw bytes on the host, so the line ends count as they are stored and not as
  // ledger_header returns them.
  EXPECT_EQ(file_bytes(host()), kGroceriesHeaderBytes);
  // The file it was written as first is gone.
  EXPECT_EQ(names_in(host().parent_path()), std::vector<std::string>{"groceries.txt"});
}

TEST_F(LedgerFile, AnExistingFileIsNeverReplacedUnlessAskedTo) {
  write_file(host(), "precious\r\n");
  EXPECT_EQ(create_ledger_file(*files_, address_, "groceries"), WriteResult::already_exists);
  EXPECT_EQ(file_bytes(host()), "precious\r\n");
  // Filling meets a file that is not empty and must say so as already_exists, not as a failed
  // write.
  EXPECT_EQ(fill_empty_ledger_file(*files_, address_, "groceries"), WriteResult::already_exists);
  EXPECT_EQ(file_bytes(host()), "precious\r\n");

  // Comes last because it is the one call here that may destroy the old content.
  EXPECT_EQ(replace_ledger_file(*files_, address_, "groceries"), WriteResult::done);
  EXPECT_EQ(file_bytes(host()), kGroceriesHeaderBytes);
  EXPECT_EQ(names_in(host().parent_path()), std::vector<std::string>{"groceries.txt"});
}

TEST_F(LedgerFile, AnEmptyFileIsFilledWithTheHeader) {
  write_file(host(), "");
  // A file of no bytes is no obstacle here, while the one holding text in the test above was left
  // alone.
  EXPECT_EQ(fill_empty_ledger_file(*files_, address_, "groceries"), WriteResult::done);
  EXPECT_EQ(file_bytes(host()), kGroceriesHeaderBytes);
}

TEST_F(LedgerFile, AReplacedLedgerIsSwappedWholeNeverEmptiedInPlace) {
  write_file(host(), "old entries\r\n");
  // A reader that opened the old ledger before goes on reading it whole.
  std::ifstream reader(host(), std::ios::binary);
  ASSERT_EQ(replace_ledger_file(*files_, address_, "groceries"), WriteResult::done);
  // Read only now, after the replacement. On the host an open file keeps its content when another
  // takes over its name, whereas a ledger emptied in place would show this reader the new header
  // or nothing.
  const std::string seen{std::istreambuf_iterator<char>(reader), std::istreambuf_iterator<char>()};
  EXPECT_EQ(seen, "old entries\r\n");
  EXPECT_EQ(file_bytes(host()), kGroceriesHeaderBytes);
}

TEST_F(LedgerFile, AReplacedLinkKeepsLeadingToTheNewLedger) {
  const std::filesystem::path kept = temp_ / "elsewhere" / "real.txt";
  write_file(kept, "old\r\n");
  std::filesystem::create_directories(host().parent_path());
  std::filesystem::create_symlink(kept, host());
  ASSERT_EQ(replace_ledger_file(*files_, address_, "groceries"), WriteResult::done);
  // Putting the new file over the link itself would leave a plain file here and the old text in
  // `kept`.
  EXPECT_TRUE(std::filesystem::is_symlink(host()));
  EXPECT_EQ(file_bytes(kept), kGroceriesHeaderBytes);
}

TEST_F(LedgerFile, MissingFolderCannotBeOpenedAndNothingIsCreated) {
  EXPECT_EQ(create_ledger_file(*files_, "C:\\nowhere\\x.txt", "x"), WriteResult::cannot_open);
  // An append creates a missing file but not a missing folder, so it fails when opening.
  EXPECT_EQ(append_entry_line(*files_, "C:\\nowhere\\x.txt", "line"), WriteResult::cannot_open);
  EXPECT_FALSE(std::filesystem::exists(on_c("nowhere")));
}

TEST_F(LedgerFile, EntryLinesAreAppendedInOrderAfterTheHeader) {
  ASSERT_EQ(create_ledger_file(*files_, address_, "groceries"), WriteResult::done);
  EXPECT_EQ(append_entry_line(*files_, address_, "first"), WriteResult::done);
  EXPECT_EQ(append_entry_line(*files_, address_, "second"), WriteResult::done);
  // append_entry_line adds only "\n"; the "\r" in front of it comes from the file system
  // underneath.
  EXPECT_EQ(file_bytes(host()), kGroceriesHeaderBytes + "first\r\nsecond\r\n");
}

TEST_F(LedgerFile, AppendingWhereNoFileStandsCreatesItWithoutAHeader) {
  EXPECT_EQ(append_entry_line(*files_, address_, "only"), WriteResult::done);
  // No header is slipped in: an append writes just the line it was given.
  EXPECT_EQ(file_bytes(host()), "only\r\n");
}

TEST_F(LedgerFile, OnlyRegularFilesAreLedgersAndOthersAreRefusedAtOnce) {
  struct Case {
    std::string what;
    // Puts the object to be refused at the host path it is given.
    std::function<void(const std::filesystem::path&)> make;
    // A condition rather than a code, so that one field can hold both the program's own
    // FileProblem and a standard errc.
    std::error_condition reason;
  };
  const auto link_to = [](const char* target) {
    // Captures the bare pointer, which stays valid after link_to returns because its callers pass
    // string literals.
    return [target](const std::filesystem::path& at) { std::filesystem::create_symlink(target, at); };
  };
  const auto not_regular = make_error_code(platform::FileProblem::not_a_regular_file).default_error_condition();
  const Case cases[] = {
      // Entries written to /dev/null would be stored nowhere; /dev/full and
      // /dev/zero are no ledgers either.
      {"a link to /dev/null", link_to("/dev/null"), not_regular},
      {"a link to /dev/full", link_to("/dev/full"), not_regular},
      {"a link to /dev/zero", link_to("/dev/zero"), not_regular},
      // A FIFO without a reader or writer would block an open for ever.
      {"a FIFO", [](const std::filesystem::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }, not_regular},
      {"a folder", [](const std::filesystem::path& at) { std::filesystem::create_directory(at); },
       std::make_error_condition(std::errc::is_a_directory)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears away what the case before left. A link is removed as a link, so the device it leads
    // to is not touched.
    std::filesystem::remove_all(host());
    std::filesystem::create_directories(host().parent_path());
    c.make(host());
    const Written appended = append_entry_line(*files_, address_, "lost");
    EXPECT_EQ(appended, WriteResult::cannot_open);
    // The reason is checked as well, since cannot_open alone could also come from a missing
    // folder.
    EXPECT_EQ(appended.reason, c.reason);
    EXPECT_EQ(files_->open_for_reading(address_).error, c.reason);
    EXPECT_EQ(files_->probe(address_).state, platform::FileState::unusable);
    // Replacing and filling must refuse for the same reason as appending: neither may put a ledger
    // where a device, FIFO or folder stands.
    EXPECT_EQ(replace_ledger_file(*files_, address_, "groceries").reason, c.reason);
    EXPECT_EQ(fill_empty_ledger_file(*files_, address_, "groceries").reason, c.reason);
  }
}

/// Runs `write` in a child process that may let its files grow by only
/// `room` more bytes, as on a disk that fills up during the write; returns
/// whether `write` reported the failure.
bool fails_when_out_of_room(std::uintmax_t size_before, std::size_t room, const std::function<Written()>& write) {
  // Done in a child because the limit holds for the whole process, and a lowered hard limit cannot
  // be raised again without privilege. Set here, it would hamper the tests that follow.
  return run_in_children(1, [&](int) {
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with file_too_large, which can then be reported.
    std::signal(SIGXFSZ, SIG_IGN);
    // The limit is on a file's whole size, not its growth, so what is already stored has to be
    // added.
    const rlim_t limit = static_cast<rlim_t>(size_before + room);
    const rlimit file_size{limit, limit};
    // Without the limit the write would prove nothing, so a failed setup counts as a failed test.
    if (::setrlimit(RLIMIT_FSIZE, &file_size) != 0) return false;
    const Written written = write();
    // Result and reason must both fit, so that a write failing for some other cause does not pass
    // as this one.
    return written.result == WriteResult::cannot_write && written.reason == std::errc::file_too_large;
  });
}

TEST_F(LedgerFile, APartlyWrittenLineIsCutBackOff) {
  ASSERT_EQ(create_ledger_file(*files_, address_, "groceries"), WriteResult::done);
  ASSERT_EQ(append_entry_line(*files_, address_, "first"), WriteResult::done);
  const std::string before = file_bytes(host());

  const std::string line = compose_entry_line({"08/21/06", "GAS", "12.50", true, 0});
  // The line has 8 + 16 + 3 + 37 + 1 + 5 = 70 characters, so with room for 10 bytes it can only be
  // stored in part, and that part has to be taken off again.
  EXPECT_TRUE(fails_when_out_of_room(before.size(), 10, [&] { return append_entry_line(*files_, address_, line); }));
  EXPECT_EQ(file_bytes(host()), before);

  // The next entry, with room again, follows on a whole line.
  EXPECT_EQ(append_entry_line(*files_, address_, line), WriteResult::done);
  EXPECT_EQ(file_bytes(host()), before + line + "\r\n");
}

TEST_F(LedgerFile, SeveralLinesAreAppendedAllOrNone) {
  ASSERT_EQ(create_ledger_file(*files_, address_, "groceries"), WriteResult::done);
  const std::string before = file_bytes(host());
  const std::vector<std::string> lines = {compose_entry_line({"08/21/06", "GAS", "12.50", true, 0}),
                                          compose_entry_line({"08/22/06", "Bread", "3.10", true, 0}),
                                          compose_entry_line({"08/22/06", "Bread", "3.10", true, 0})};
  // Out of room after the first line and a half: not one of them stays.
  const std::size_t room = lines[0].size() + 2 + lines[1].size() / 2;
  // The first line takes 70 bytes and its "\r\n" 2 more; half of the second line's 69 adds 34. The
  // room of 106 bytes thus ends inside the second line, when the first would already fit whole.
  EXPECT_TRUE(fails_when_out_of_room(before.size(), room, [&] { return append_entry_lines(*files_, address_, lines); }));
  EXPECT_EQ(file_bytes(host()), before);

  EXPECT_EQ(append_entry_lines(*files_, address_, lines), WriteResult::done);
  // The second and third lines are the same on purpose: equal entries are both kept.
  EXPECT_EQ(file_bytes(host()), before + lines[0] + "\r\n" + lines[1] + "\r\n" + lines[2] + "\r\n");
}

TEST_F(LedgerFile, AHeaderThatCannotBeWrittenWholeLeavesNoFileBehind) {
  std::filesystem::create_directories(host().parent_path());
  // The size before is 0 because a new ledger starts from nothing, and 10 bytes are too few for
  // its header.
  EXPECT_TRUE(fails_when_out_of_room(0, 10, [&] { return create_ledger_file(*files_, address_, "groceries"); }));
  // Neither the ledger nor the file its header was first written to may stay.
  EXPECT_TRUE(names_in(host().parent_path()).empty());

  write_file(host(), "old\r\n");
  // Still 0, though an old file stands there: the replacement is written as a file of its own, so
  // the limit applies to that one.
  EXPECT_TRUE(fails_when_out_of_room(0, 10, [&] { return replace_ledger_file(*files_, address_, "groceries"); }));
  EXPECT_EQ(file_bytes(host()), "old\r\n");
  EXPECT_EQ(names_in(host().parent_path()), std::vector<std::string>{"groceries.txt"});
}

/// Holds the append lock of the host file `path` in a child process, as
/// another copy of the program would, until `release` is closed.
class LockHolder {
 public:
  // Two pipes tie the processes together: through `ready` the child says whether it got the lock,
  // through `release_` it learns when to let go. The constructor waits for the child's answer, so
  // the lock is held, or known not to be, by the time it returns.
  explicit LockHolder(const std::filesystem::path& path) {
    int ready[2];
    // Leaves pid_ at -1 and locked_ false, so the test sees the failure through locked() and
    // release() does nothing.
    if (::pipe(ready) != 0 || ::pipe(release_) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      const int fd = ::open(path.c_str(), O_WRONLY);
      struct flock region {};
      region.l_type = F_WRLCK;
      region.l_whence = SEEK_SET;
      // Must be the very byte that appends lock; a lock on any other would not hold them up.
      region.l_start = static_cast<off_t>(platform::kLockOffset);
      region.l_len = 1;
      // A lock of the whole process, as the Windows build's locks are under Wine.
      const bool locked = fd >= 0 && ::fcntl(fd, F_SETLK, &region) == 0;
      // Sent on failure too, so the parent gets a clear no.
      const char said = locked ? 'y' : 'n';
      (void)::write(ready[1], &said, 1);
      // The child has to close its own copy of the writing end first. While that is open, the read
      // below could never see the pipe's end.
      char go = 0;
      ::close(release_[1]);
      // Nothing is ever written to this pipe: the read waits until the parent closes its end and
      // then returns 0. Leaving the process gives up the lock, and _exit skips the exit handlers
      // inherited from the test program.
      while (::read(release_[0], &go, 1) > 0) {
      }
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release_[0]);
    char said = 'n';
    // Only a received 'y' counts. Since the parent has closed its own writing end, a child that
    // dies without answering ends this read with 0 bytes instead of blocking it.
    locked_ = ::read(ready[0], &said, 1) == 1 && said == 'y';
    ::close(ready[0]);
  }
  ~LockHolder() { release(); }
  // A copy would close the same pipe end and wait for the same child a second time.
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  [[nodiscard]] bool locked() const { return locked_; }

  void release() {
    // Makes a second call harmless, as when the destructor runs after an explicit release.
    // Otherwise the pipe is closed, which ends the child, and waiting for it makes sure the lock
    // is gone on return.
    if (pid_ <= 0) return;
    ::close(release_[1]);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  int release_[2] = {-1, -1};
  // Above 0 only while there is a child to let go.
  pid_t pid_ = -1;
  bool locked_ = false;
};

TEST_F(LedgerFile, ALockHeldTooLongFailsTheAppendAndWritesNothing) {
  ASSERT_EQ(create_ledger_file(*files_, address_, "groceries"), WriteResult::done);
  LockHolder holder(host());
  // Without the lock the append would simply succeed and the failure below would mislead.
  ASSERT_TRUE(holder.locked());
  const Written appended = append_entry_line(*files_, address_, "waited");
  // Not cannot_open: the file opens in spite of the lock, and it is the append itself that waits
  // and gives up.
  EXPECT_EQ(appended, WriteResult::cannot_write);
  EXPECT_EQ(appended.reason, platform::FileProblem::locked_too_long);
  // The file already has its header, yet the answer is not already_exists: whether it is empty is
  // only decided under the lock.
  EXPECT_EQ(fill_empty_ledger_file(*files_, address_, "groceries"), WriteResult::cannot_write);
  EXPECT_EQ(file_bytes(host()), kGroceriesHeaderBytes);

  holder.release();
  EXPECT_EQ(append_entry_line(*files_, address_, "after"), WriteResult::done);
  EXPECT_EQ(file_bytes(host()), kGroceriesHeaderBytes + "after\r\n");
}

TEST_F(LedgerFile, TwoProgramsAppendingAtOnceNeverMixTheirLines) {
  constexpr int kLines = 1000;
  auto line_of = [](int child, int i) {
    // Lengths vary so that lines of the two writers overlap in every way.
    return std::string(1, static_cast<char>('A' + child)) + std::to_string(i) + ":" +
           std::string(static_cast<std::size_t>(20 + (i * 37) % 200), static_cast<char>('a' + child));
  };
  // No ledger is created first, so the writers also compete to create the file, and it holds
  // nothing but their lines.
  ASSERT_TRUE(run_in_children(2, [&](int child) {
    // Each child opens its own file system, as two separate programs would.
    const auto files = platform::native_file_system();
    for (int i = 0; i < kLines; ++i) {
      if (append_entry_line(**files, address_, line_of(child, i)) != WriteResult::done) return false;
    }
    return true;
  }));

  std::istringstream stored(file_bytes(host()));
  // The number each writer's next line must have. The writers may take turns in any order, but the
  // lines of one must stay in sequence.
  int next[2] = {0, 0};
  int count = 0;
  for (std::string line; std::getline(stored, line); ++count) {
    ASSERT_FALSE(line.empty());
    // getline takes off the "\n" and leaves the "\r", which has to be there before it is removed.
    ASSERT_EQ(line.back(), '\r') << count;
    line.pop_back();
    const int child = line.front() - 'A';
    // Also guards the index into `next`, as a mixed line could start with any character.
    ASSERT_TRUE(child == 0 || child == 1) << line;
    ASSERT_LT(next[child], kLines);
    // A line that is lost, doubled, cut or mixed with another differs from the one expected here.
    ASSERT_EQ(line, line_of(child, next[child])) << count;
    ++next[child];
  }
  // Catches lines missing at a writer's end, which the comparison in the loop cannot notice.
  EXPECT_EQ(next[0], kLines);
  EXPECT_EQ(next[1], kLines);
}

}  // namespace
}  // namespace inkwick::storage
