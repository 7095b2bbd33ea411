/*
 * Checks how bank statement rows become ledger lines: the cleaning of descriptions, the composing
 * of whole lines in date order, and the counting of lines a ledger already holds. Most expected
 * lines are built with check_entry, so an import is held to the same text as a single added entry.
 * The small helpers fill rows and lines from bare values, and new_lines_in runs the whole read,
 * finish and ask sequence so that a test gives only text.
 */
#include "cli/import_entries.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "cli/add_command.h"

namespace inkwick::cli {
namespace {

TEST(ImportEntries, DescriptionsAreMadeOnesTheDialogueTakes) {
  // The limit is 39 characters: where the 39th is a blank, 38 remain. The literal with \x01 is
  // split because the 'c' that follows is a hex digit and would be read as part of the escape.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"COFFEE HOUSE #12", "COFFEE HOUSE #12"},
      {"  POS PURCHASE     STORE 123  ", "POS PURCHASE STORE 123"},
      {"GIFT CARD $25", "GIFT CARD 25"},
      {"$$$", ""},
      {"two\nlines\tand\x01" "controls", "two lines and controls"},
      {"C1 control\xC2\x85here", "C1 control here"},
      {"CARD PAYMENT TO VERY LONG MERCHANT NAME LIMITED ON 24-03-2026", "CARD PAYMENT TO VERY LONG MERCHANT NAME"},
      // Cut after a blank: the blank goes too.
      {"ABCDEFGHIJ ABCDEFGHIJ ABCDEFGHIJ ABCDE GH", "ABCDEFGHIJ ABCDEFGHIJ ABCDEFGHIJ ABCDE"},
      {std::string(45, 'x'), std::string(39, 'x')},
  };
  for (const auto& [given, kept] : cases) EXPECT_EQ(entry_description(given), kept) << given;

  // Counted in characters, not bytes: 39 accented letters fit.
  std::string accented;
  for (int i = 0; i < 45; ++i) accented += "\xC3\xA9";
  EXPECT_EQ(entry_description(accented), accented.substr(0, 39 * 2));
}

StatementRow row(std::size_t line, int month, int day, std::string description, std::string amount) {
  return {line, {2026, month, day}, std::move(description), std::move(amount)};
}

TEST(ImportEntries, EachRowIsTheLineAddWouldWriteOldestFirst) {
  // Listed newest first, as many banks do.
  const ImportLines composed = compose_import_lines({
      row(2, 3, 16, "Books $ maps", "23.99"),
      row(3, 3, 14, "Coffee", "4.50"),
      row(4, 3, 14, "Coffee", "4.50"),
      row(5, 3, 1, "Rent", "1450.00"),
  });
  ASSERT_EQ(composed.problem, "");
  std::vector<std::string> lines;
  for (const ImportLine& line : composed.lines) {
    EXPECT_EQ(line.to_confirm, line.statement_line == 5);
    lines.push_back(line.line);
  }
  const std::vector<std::string> expected = {
      check_entry("03/01/26", "Rent", "1450.00", true, platform::CalendarDay{}).line,
      check_entry("03/14/26", "Coffee", "4.50", false, platform::CalendarDay{}).line,
      check_entry("03/14/26", "Coffee", "4.50", false, platform::CalendarDay{}).line,
      check_entry("03/16/26", "Books maps", "23.99", false, platform::CalendarDay{}).line,
  };
  EXPECT_EQ(lines, expected);
  // Spelled out because the comparison above would still pass if check_entry and the import
  // changed their layout together.
  EXPECT_EQ(lines[1], "03/14/26................Coffee..................................$4.50");
}

TEST(ImportEntries, ARowAddWouldRefuseStopsTheImport) {
  // The first row is good, yet no line comes back: one refused row empties the whole result. The
  // problem line is the statement's own, 7, not the row's position in the list.
  const ImportLines composed =
      compose_import_lines({row(2, 3, 1, "Tea", "1.00"), row(7, 3, 2, "Yacht", "123456789012345678.00")});
  EXPECT_EQ(composed.problem_line, 7U);
  EXPECT_NE(composed.problem, "");
  EXPECT_TRUE(composed.lines.empty());
}

std::vector<ImportLine> import_lines(const std::vector<std::string>& texts) {
  std::vector<ImportLine> lines;
  for (const std::string& text : texts) lines.push_back({text, 0, false, ""});
  return lines;
}

// Gives one flag for each of `lines`, true where the ledger lacks it. finish comes after the last
// piece and before the question, since only then is an unended last line known to be complete.
std::vector<bool> new_lines_in(const std::vector<ImportLine>& lines, const std::vector<std::string>& pieces) {
  LinesAlreadyThere there(lines);
  for (const std::string& piece : pieces) there.read(piece);
  there.finish();
  return there.new_lines(lines);
}

TEST(ImportEntries, TheLedgerIsCountedNotJustLookedAt) {
  const std::vector<ImportLine> lines = import_lines({"coffee", "coffee", "coffee", "tea", "cake"});
  const std::string ledger = "\t\t\tHeader Inkwick\n\ncoffee\ntea\nbig coffee\ncoffee\ncoffees\ncake";
  // Two coffees there: the third is new; tea there; cake there on a last line without a line end.
  const std::vector<bool> expected = {false, false, true, false, false};
  EXPECT_EQ(new_lines_in(lines, {ledger}), expected);

  // However the text is cut into pieces.
  std::mt19937 random(22);
  for (int round = 0; round < 200; ++round) {
    std::vector<std::string> pieces;
    for (std::size_t at = 0; at < ledger.size();) {
      const std::size_t size = std::uniform_int_distribution<std::size_t>(1, 9)(random);
      // substr clips the last piece, so `at` may step past the end, which ends the loop.
      pieces.push_back(ledger.substr(at, size));
      at += size;
    }
    EXPECT_EQ(new_lines_in(lines, pieces), expected);
  }
}

}  // namespace
}  // namespace inkwick::cli
