/*
 * Checks the numbering of ledger entries and the commands that change them by number. The first
 * tests work on strings alone: numbered_entries is compared with hand-written tables and then with
 * the export's LedgerEntryReader, since both must agree on what an entry is. The terminal tests
 * write a real ledger file into a temporary drive, feed typed answers through a fake console, and
 * compare the exact text shown, the exit status and the exact bytes left in the file.
 */
#include "cli/entry_changes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "cli/numbered_entries.h"
#include "platform/text_mode.h"
#include "storage/ledger_entries.h"
#include "support/temp_drives.h"

namespace inkwick::cli {
namespace {

using testing::TempDrivesTest;

// Turns the numbered lines back into plain strings, without their line ends, so that a failed
// comparison prints the entries themselves.
std::vector<std::string> entry_texts(std::string_view stored) {
  std::vector<std::string> texts;
  for (const StoredLine& line : numbered_entries(stored)) texts.emplace_back(text_of(stored, line));
  return texts;
}

// At most one carriage return before a line feed belongs to the line end: "odd\r\r\n" gives
// "odd\r", and a final "x\r" with no line feed keeps its carriage return. Heading, column titles
// and lines of mere spaces or tabs get no number.
TEST(NumberedEntries, CountOnlyWhatTheExportCountsAsAnEntry) {
  const struct {
    std::string stored;
    std::vector<std::string> entries;
  } kCases[] = {
      {"\t\t\tTrip Inkwick\r\n\r\nDATE\t\t\tDESCRIPTION\t\t\t\tAMOUNT\r\n\r\n", {}},
      {"\t\t\tTrip Inkwick\r\n\r\nA $1\r\n \t\r\n\r\nB\n", {"A $1", "B"}},
      {"by hand\nno end", {"by hand", "no end"}},
      {"odd\r\r\nx\r", {"odd\r", "x\r"}},
      // A heading line with an amount is an entry to the export.
      {"\t\t\tTrip $5 Inkwick\r\n", {"\t\t\tTrip $5 Inkwick"}},
      {"", {}},
  };
  for (const auto& c : kCases) EXPECT_EQ(entry_texts(c.stored), c.entries) << c.stored;
}

// The numbers must name the entries the export writes: on random ledgers of
// headings, blank, entry and hand-written lines with either line end, both
// count alike.
TEST(NumberedEntries, AgreeWithTheExportOnRandomLedgers) {
  const std::vector<std::string> kLines = {
      "\t\t\tTrip Inkwick", "", "  ", "DATE\t\t\tDESCRIPTION\t\t\t\tAMOUNT",
      "01/02/26................Lunch...................................$12.50", "...NA.......................Bus...NA",
      "hand $3", "x", "\r", "$", "\t\t\tOdd $1 Inkwick"};
  // The seed is fixed and the generator's raw output is used without a distribution, so a failing
  // round comes back identically on each run.
  std::mt19937 random(20);
  for (int round = 0; round < 300; ++round) {
    std::string stored;
    const int count = static_cast<int>(random() % 12);
    for (int i = 0; i < count; ++i) {
      stored += kLines[random() % kLines.size()];
      // Only the last line may lack an end; a missing one further up would join two lines into
      // one.
      if (i + 1 < count || random() % 2 == 0) stored += random() % 2 == 0 ? "\r\n" : "\n";
    }
    std::string text = stored;
    // This path gives the reader text with plain line feeds, while numbered_entries gets the bytes
    // as stored.
    text.resize(platform::drop_carriage_returns_before_line_feeds(text));
    std::size_t exported = 0;
    storage::LedgerEntryReader reader([&exported](const storage::LedgerEntry&) { ++exported; });
    reader.read(text);
    // An unended last line counts as an entry too, as "no end" does in the table above, so it gets
    // its line feed before the reader finishes.
    if (!text.empty() && !text.ends_with('\n')) reader.read("\n");
    reader.finish();
    EXPECT_EQ(numbered_entries(stored).size(), exported) << stored;
  }
}

TEST(EntryNumber, OnlyDigitsAreAWholeNumber) {
  std::size_t number = 0;
  for (const char* bad : {"", "-1", "+1", "1.0", "one", " 1", "1 "}) EXPECT_FALSE(read_entry_number(bad, number)) << bad;
  EXPECT_TRUE(read_entry_number("007", number));
  EXPECT_EQ(number, 7U);
  // A number too large for size_t is held at the largest value instead of wrapping round, which
  // could name an entry the user never meant.
  EXPECT_TRUE(read_entry_number("99999999999999999999999", number));
  EXPECT_EQ(number, static_cast<std::size_t>(-1));
}

/// A console at a terminal: the user types `typed`.
class TerminalConsole final : public platform::Console {
 public:
  explicit TerminalConsole(std::string typed) : typed_(std::move(typed)) {}
  // Running out of typed text stands for end of input, which the commands must tell apart from an
  // empty answer.
  std::optional<char> read_char() override {
    if (next_ >= typed_.size()) return std::nullopt;
    return typed_[next_++];
  }
  void write(std::string_view text) override { shown.append(text); }
  void flush() override {}
  // Goes into the same string as write, so the tests also check the order of messages and prompts.
  void report(std::string_view line) override { shown.append(line).push_back('\n'); }
  [[nodiscard]] bool input_is_terminal() const override { return true; }

  std::string shown;

 private:
  std::string typed_;
  std::size_t next_ = 0;
};

const std::string kLedger = "C:\\Ledgers\\Trip.txt";
const std::string kLunch = "01/02/26................Lunch...................................$12.50";
const std::string kRent = "01/03/26................Rent...................................$1200.00";
// Entry 1 is "by hand $3" and entry 2 is the lunch; heading and blank lines are not counted. The
// two entries end differently, "\n" and "\r\n", so a change that normalised line ends would show
// up in the byte comparisons.
const std::string kStored = "\t\t\tTrip Inkwick\r\n\r\nby hand $3\n\r\n" + kLunch + "\r\n";

class AtATerminal : public TempDrivesTest {
 protected:
  void SetUp() override {
    TempDrivesTest::SetUp();
    write_file(ledger(), kStored);
  }
  [[nodiscard]] std::filesystem::path ledger() const { return on_c("Ledgers/Trip.txt"); }
};

TEST_F(AtATerminal, AChangeIsShownAndMadeOnlyOnYes) {
  const std::string kShown = "Entry 2 of C:\\Ledgers\\Trip.txt:\nbefore: " + kLunch + "\nafter:  (no line)\n" +
                             "Write this change? (Y/N) ";
  const struct {
    std::string typed;
    bool changed;
    std::string after_question;
  } kCases[] = {
      {"y\n", true, ""}, {"Y\n", true, ""}, {"n\n", false, "Nothing changed.\n"}, {"\n", false, "Nothing changed.\n"},
      {"", false, ""},  // end of input: status 0, nothing written
  };
  for (const auto& c : kCases) {
    // Each case needs a fresh ledger, because a confirmed one before it has already deleted entry
    // 2.
    write_file(ledger(), kStored);
    TerminalConsole console(c.typed);
    EXPECT_EQ(delete_entry(console, *files_, kLedger, 2, false), 0) << c.typed;
    EXPECT_EQ(console.shown, kShown + c.after_question) << c.typed;
    // The deleted line takes its own "\r\n" with it, while the blank line before it stays.
    EXPECT_EQ(file_bytes(ledger()), c.changed ? "\t\t\tTrip Inkwick\r\n\r\nby hand $3\n\r\n" : kStored) << c.typed;
  }
}

// 1200.00 is above 999, so the alert appears, but it reads no answer of its own: the single "y"
// typed here goes to the final question.
TEST_F(AtATerminal, AnEditTheDialogueWouldConfirmShowsItsAlertFirst) {
  TerminalConsole console("y\n");
  EXPECT_EQ(edit_entry(console, *files_, kLedger, 1, "01/03/26", "Rent", "1200.00", false), 0);
  EXPECT_EQ(console.shown,
            "** Alert ** : Amount was greater than $999.\n"
            "Is $1200.00 the correct amount? (Y/N)\n"
            "Entry 1 of C:\\Ledgers\\Trip.txt:\nbefore: by hand $3\nafter:  " + kRent + "\nWrite this change? (Y/N) ");
  // The new line takes over the bare "\n" of the entry it replaces, not the "\r\n" used elsewhere
  // in the ledger.
  EXPECT_EQ(file_bytes(ledger()), "\t\t\tTrip Inkwick\r\n\r\n" + kRent + "\n\r\n" + kLunch + "\r\n");
}

TEST_F(AtATerminal, UndoSaysWhatItWillRestore) {
  TerminalConsole edit("y\n");
  // An ASSERT, because without this edit there is nothing to undo. The amount "2.5" is stored as
  // "$2.50", which the undo then shows as its before line.
  ASSERT_EQ(edit_entry(edit, *files_, kLedger, 2, "01/02/26", "Lunch", "2.5", false), 0);
  TerminalConsole console("y\n");
  EXPECT_EQ(undo_last_change(console, *files_, kLedger, false), 0);
  EXPECT_EQ(console.shown, "Undo the last change to C:\\Ledgers\\Trip.txt:\nbefore: "
                           "01/02/26................Lunch...................................$2.50\nafter:  " +
                               kLunch + "\nWrite this change? (Y/N) ");
  EXPECT_EQ(file_bytes(ledger()), kStored);
}

}  // namespace
}  // namespace inkwick::cli
