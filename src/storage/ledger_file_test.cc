#include "storage/ledger_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <functional>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/child_processes.h"
#include "support/temp_drives.h"

namespace inkwick::storage {
namespace {

using testing::run_in_children;
using testing::TempDrivesTest;

std::string dots(std::size_t count) { return std::string(count, '.'); }

const std::string kColumnHeader = "DATE\t\t\tDESCRIPTION\t\t\t\tAMOUNT\n\n";
/// The header of a ledger named groceries, as the file stores it.
const std::string kGroceriesHeaderBytes = "\t\t\tGroceries Inkwick\r\n\r\nDATE\t\t\tDESCRIPTION\t\t\t\tAMOUNT\r\n\r\n";

TEST(LedgerHeader, TitleLineUpperCasesOnlyAFirstSmallLetter) {
  struct Case {
    std::string name;
    std::string title;
  };
  for (const Case& c : {Case{"groceries", "Groceries"}, Case{"Car", "Car"}, Case{"2006 car", "2006 car"},
                        Case{" car", " car"}, Case{"Untitled", "Untitled"}, Case{"x", "X"}, Case{"$ave", "$ave"},
                        Case{"\xe9t\xe9", "\xe9t\xe9"}, Case{"zoo", "Zoo"}, Case{"{a", "{a"}}) {
    EXPECT_EQ(ledger_header(c.name), "\t\t\t" + c.title + " Inkwick\n\n" + kColumnHeader) << c.name;
  }
}

struct EntryCase {
  std::string date;
  std::string description;
  std::string amount;
  bool dollar;
  std::size_t overflow;
  std::string line;
};

TEST(EntryLine, DotLeaderDotFillAndAmountMark) {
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
    EXPECT_EQ(compose_entry_line({"08/21/06", description, "4.50", true, 0}),
              "08/21/06" + dots(16) + description + dots(30) + "$4.50")
        << description;
  }
  // 39 characters in 78 bytes leave one dot, as 39 plain letters do.
  std::string accented39;
  for (int i = 0; i < 39; ++i) accented39 += "\xC3\xA9";
  EXPECT_EQ(compose_entry_line({"08/21/06", accented39, "5.00", true, 0}), "08/21/06" + dots(16) + accented39 + ".$5.00");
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
  for (const Case& c : {Case{"5.00", 0, 37, 65, 69}, Case{"12.50", 0, 37, 65, 70}, Case{"123.45", 0, 37, 65, 71},
                        Case{"1234.56", 1, 36, 64, 71}, Case{"12345.67", 2, 35, 63, 71}}) {
    const std::string line = compose_entry_line({"08/21/06", "GAS", c.amount, true, c.overflow});
    EXPECT_EQ(line, "08/21/06" + dots(16) + "GAS" + dots(c.fill) + "$" + c.amount);
    EXPECT_EQ(line.find('$') + 1, c.dollar_column) << c.amount;
    EXPECT_EQ(line.size(), c.length) << c.amount;
  }
}

TEST(EntryLine, LongestLineTheLimitsAllowIsEightyFourCharacters) {
  const std::string line =
      compose_entry_line({std::string(9, '1'), std::string(39, 'd'), std::string(19, '9'), true, 13});
  EXPECT_EQ(line.size(), 84U);
}

class LedgerFile : public TempDrivesTest {
 protected:
  const std::string address_ = "C:\\Program Files\\groceries.txt";
  [[nodiscard]] std::filesystem::path host() const { return on_c("Program Files/groceries.txt"); }
};

TEST_F(LedgerFile, NewLedgerHoldsExactlyTheHeaderWithWindowsLineEnds) {
  EXPECT_EQ(write_new_ledger(*files_, address_, "groceries", false), WriteResult::done);
  EXPECT_EQ(file_bytes(host()), kGroceriesHeaderBytes);
}

TEST_F(LedgerFile, AnExistingFileIsNeverReplacedUnlessAskedTo) {
  write_file(host(), "precious\r\n");
  EXPECT_EQ(write_new_ledger(*files_, address_, "groceries", false), WriteResult::already_exists);
  EXPECT_EQ(file_bytes(host()), "precious\r\n");

  EXPECT_EQ(write_new_ledger(*files_, address_, "groceries", true), WriteResult::done);
  EXPECT_EQ(file_bytes(host()), kGroceriesHeaderBytes);
}

TEST_F(LedgerFile, MissingFolderCannotBeOpenedAndNothingIsCreated) {
  EXPECT_EQ(write_new_ledger(*files_, "C:\\nowhere\\x.txt", "x", false), WriteResult::cannot_open);
  EXPECT_EQ(append_entry_line(*files_, "C:\\nowhere\\x.txt", "line"), WriteResult::cannot_open);
  EXPECT_FALSE(std::filesystem::exists(on_c("nowhere")));
}

TEST_F(LedgerFile, EntryLinesAreAppendedInOrderAfterTheHeader) {
  ASSERT_EQ(write_new_ledger(*files_, address_, "groceries", false), WriteResult::done);
  EXPECT_EQ(append_entry_line(*files_, address_, "first"), WriteResult::done);
  EXPECT_EQ(append_entry_line(*files_, address_, "second"), WriteResult::done);
  EXPECT_EQ(file_bytes(host()), kGroceriesHeaderBytes + "first\r\nsecond\r\n");
}

TEST_F(LedgerFile, AppendingWhereNoFileStandsCreatesItWithoutAHeader) {
  EXPECT_EQ(append_entry_line(*files_, address_, "only"), WriteResult::done);
  EXPECT_EQ(file_bytes(host()), "only\r\n");
}

TEST_F(LedgerFile, AFullDiskIsReportedAsAFailedWrite) {
  std::filesystem::create_directories(host().parent_path());
  std::filesystem::create_symlink("/dev/full", host());
  EXPECT_EQ(append_entry_line(*files_, address_, "lost"), WriteResult::cannot_write);
  EXPECT_EQ(write_new_ledger(*files_, address_, "groceries", true), WriteResult::cannot_write);
}

/// Runs `write` in a child process that may let its files grow by only
/// `room` more bytes, as on a disk that fills up during the write; returns
/// whether `write` reported the failure.
bool fails_when_out_of_room(std::uintmax_t size_before, std::size_t room, const std::function<WriteResult()>& write) {
  return run_in_children(1, [&](int) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlim_t limit = static_cast<rlim_t>(size_before + room);
    const rlimit file_size{limit, limit};
    if (::setrlimit(RLIMIT_FSIZE, &file_size) != 0) return false;
    return write() == WriteResult::cannot_write;
  });
}

TEST_F(LedgerFile, APartlyWrittenLineIsCutBackOff) {
  ASSERT_EQ(write_new_ledger(*files_, address_, "groceries", false), WriteResult::done);
  ASSERT_EQ(append_entry_line(*files_, address_, "first"), WriteResult::done);
  const std::string before = file_bytes(host());

  const std::string line = compose_entry_line({"08/21/06", "GAS", "12.50", true, 0});
  EXPECT_TRUE(fails_when_out_of_room(before.size(), 10, [&] { return append_entry_line(*files_, address_, line); }));
  EXPECT_EQ(file_bytes(host()), before);

  // The next entry, with room again, follows on a whole line.
  EXPECT_EQ(append_entry_line(*files_, address_, line), WriteResult::done);
  EXPECT_EQ(file_bytes(host()), before + line + "\r\n");
}

TEST_F(LedgerFile, APartlyWrittenHeaderIsCutBackOff) {
  EXPECT_TRUE(fails_when_out_of_room(0, 10, [&] { return write_new_ledger(*files_, address_, "groceries", false); }));
  EXPECT_EQ(file_bytes(host()), "");
}

TEST_F(LedgerFile, TwoProgramsAppendingAtOnceNeverMixTheirLines) {
  constexpr int kLines = 1000;
  auto line_of = [](int child, int i) {
    // Lengths vary so that lines of the two writers overlap in every way.
    return std::string(1, static_cast<char>('A' + child)) + std::to_string(i) + ":" +
           std::string(static_cast<std::size_t>(20 + (i * 37) % 200), static_cast<char>('a' + child));
  };
  ASSERT_TRUE(run_in_children(2, [&](int child) {
    const auto files = platform::native_file_system();
    for (int i = 0; i < kLines; ++i) {
      if (append_entry_line(*files, address_, line_of(child, i)) != WriteResult::done) return false;
    }
    return true;
  }));

  std::istringstream stored(file_bytes(host()));
  int next[2] = {0, 0};
  int count = 0;
  for (std::string line; std::getline(stored, line); ++count) {
    ASSERT_FALSE(line.empty());
    ASSERT_EQ(line.back(), '\r') << count;
    line.pop_back();
    const int child = line.front() - 'A';
    ASSERT_TRUE(child == 0 || child == 1) << line;
    ASSERT_LT(next[child], kLines);
    ASSERT_EQ(line, line_of(child, next[child])) << count;
    ++next[child];
  }
  EXPECT_EQ(next[0], kLines);
  EXPECT_EQ(next[1], kLines);
}

}  // namespace
}  // namespace inkwick::storage
