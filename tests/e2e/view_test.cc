// The view as a user meets it from the main menu: a ledger shown exactly as
// stored, the exact subtotal of every amount marked with '$', the full
// address, and the numbered errors when a file cannot be read.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "e2e/harness.h"
#include "support/ledger_texts.h"

namespace inkwick::testing {
namespace {

const std::string kHeading = "\n\t\tView Inkwick\n\n";
const std::string kPickerPrompts =
    "\nWhich inkwick would you like to view?\n"
    "Please enter the number of the entry above: ";

/// The four header lines the program writes for a new ledger: the name's
/// first letter is upper-cased in the title line.
std::string header(const std::string& name) { return ledger_header(name); }

/// What the view prints after the picker for a ledger file holding `text`
/// (with its last line end), whose amounts add up to `subtotal`.
std::string shown(const std::string& text, const std::string& subtotal, const std::string& full_address) {
  return text + "\n" + "\n" + "\n\tThe subtotal for this inkwick is $" + subtotal + "\n\n" + "Full Address:  " +
         full_address + "\n\n";
}

class View : public ProgramTest {
 protected:
  /// Records one ledger in C:\Ledgers\ and stores its file there.
  void store_ledger(const std::string& name, const std::string& text) {
    write_file(on_c("Program Files/recentLogs.txt"), crlf("C:\\Ledgers\\\n\t" + name + "\n"));
    write_file(on_c("Ledgers/" + name + ".txt"), crlf(text));
  }

  /// The transcript of viewing the one recorded ledger and leaving.
  Transcript view_first() { return run("3\n1\nx\n"); }

  static std::string before_ledger(const std::string& name) {
    return kStart + kHeading + "\t(1.)  " + name + "\n" + kPickerPrompts;
  }
};

TEST_F(View, AJustCreatedLedgerShowsItsHeaderAndSubtotalZero) {
  store_ledger("groceries", header("Groceries"));
  const Transcript t = view_first();
  EXPECT_EQ(t.output, before_ledger("groceries") +
                          "\t\t\tGroceries Inkwick\n\nDATE\t\t\tDESCRIPTION\t\t\t\tAMOUNT\n\n" + "\n" + "\n" +
                          "\n\tThe subtotal for this inkwick is $0\n\n" +
                          "Full Address:  C:\\Ledgers\\groceries.txt\n\n" + kMenu);
  EXPECT_EQ(t.exit_status, 0);
}

TEST_F(View, ShowsTheLedgerAsStoredAndAddsEveryAmountExactly) {
  struct Case {
    std::string what;
    std::string name;
    std::string entries;
    std::string subtotal;
  };
  const std::vector<Case> cases = {
      {"three amounts", "car",
       entry("08/21/06", "GAS", "19.99") + entry("08/22/06", "Oil", "5.01") + entry("08/23/06", "Tyres", "120.50"),
       "145.5"},
      {"entries without an amount, with and without '$'", "lunch",
       entry("...NA...", "Lunch", "NA") + entry("08/21/06", "GAS", "12.50") + entry("08/21/06", "Tip", "$NA"), "12.5"},
      {"an amount of 0.00 and one after it", "zero", entry("08/21/06", "Free", "0.00") + entry("08/22/06", "GAS", "7.25"),
       "7.25"},
      {"a name with '$' adds the number after it", "Trip $500", entry("08/21/06", "GAS", "10.00"), "510"},
      {"a name ending in '$' adds nothing", "Cash$", entry("08/21/06", "GAS", "3.00"), "3"},
      {"an amount field longer than 10 characters", "big", entry("08/21/06", "Boat", "12345678.55"), "12345678.55"},
      {"a capital N cuts an amount", "cut", entry("08/21/06", "GAS", "12N34"), "12"},
      {"ten times 0.10", "dimes", [] {
         std::string lines;
         for (int i = 0; i < 10; ++i) lines += entry("08/21/06", "Gum", "0.10");
         return lines;
       }(),
       "1"},
      {"every digit of the subtotal", "exact", entry("08/21/06", "Rent", "12345.67"), "12345.67"},
      {"amounts kept despite their errors", "flawed",
       entry("08/21/06", "A", "1.2.3") + entry("08/21/06", "B", "abc") + entry("08/21/06", "C", "$5") +
           entry("08/21/06", "D", "-20.00"),
       "-18.8"},
  };
  for (const Case& c : cases) {
    const std::string text = header(c.name) + c.entries;
    store_ledger(c.name, text);
    const Transcript t = view_first();
    EXPECT_EQ(t.output, before_ledger(c.name) + shown(text, c.subtotal, "C:\\Ledgers\\" + c.name + ".txt") + kMenu)
        << c.what;
  }
}

TEST_F(View, LongLinesAndALastLineWithoutItsLineEndAreShownWholeAndScanned) {
  const std::string long_line = std::string(200, 'x') + "$7.50\n";
  const std::string text = header("Long") + long_line + entry("08/21/06", "GAS", "2.50") + "$1";
  store_ledger("Long", text);
  const Transcript t = view_first();
  EXPECT_EQ(t.output, before_ledger("Long") + shown(text + "\n", "11", "C:\\Ledgers\\Long.txt") + kMenu);
}

TEST_F(View, AmountsTooLargeToAddExactlyAreLeftOutAndCounted) {
  // Only a file changed by hand, or an amount kept despite its errors, can
  // hold an exponent.
  const std::string text = header("Odd") + entry("08/21/06", "GAS", "2.50") + entry("08/21/06", "Hand", "1e99") +
                           entry("08/21/06", "Tiny", "1e-40");
  store_ledger("Odd", text);
  const Transcript t = view_first();
  EXPECT_EQ(t.output, before_ledger("Odd") + text + "\n\n" + "\n\tThe subtotal for this inkwick is $2.5\n\n" +
                          "\tNot in this subtotal: 2 amounts that are too large or have too many decimal places.\n\n" +
                          "Full Address:  C:\\Ledgers\\Odd.txt\n\n" + kMenu);
}

// Every character of an amount counts, up to the line end or a capital N,
// however long the amount is.
TEST_F(View, TheWholeAmountCountsAsTheEntryDialogueWroteIt) {
  const Transcript t = run(
      "1\n\n\n\n\n"                                       // a new Untitled, straight on to entries
      "08/21/06\nBoat\n123456789.50\ny\n\ny\n"             // yes, that much; correct; another
      "08/22/06\nYacht\n123456789012345678.\ny\n\nn\n"     // 19 characters, which grow to 21
      "\nx\n");                                              // view it
  const std::string text = header("Untitled") + entry("08/21/06", "Boat", "123456789.50") +
                           entry("08/22/06", "Yacht", "123456789012345678.00");
  EXPECT_EQ(file_bytes(on_c("Program Files/Untitled.txt")), crlf(text));
  const std::string view = kHeading + shown(text, "123456789135802467.5", "c:\\program files\\Untitled.txt") + kMenu;
  EXPECT_TRUE(t.output.ends_with(view)) << t.output;
  EXPECT_EQ(t.exit_status, 0);
}

TEST_F(View, LongAmountsChangedByHandCountWholeOrAreLeftOutAndCounted) {
  struct Case {
    std::string amount;
    std::string subtotal;  // with 1.25 from a second line
    int left_out;
  };
  const std::string thirty(30, '9');
  const std::vector<Case> cases = {
      {std::string(38, '0') + "12.5", "13.75", 0},
      {"12.50" + std::string(40, '0'), "13.75", 0},
      {thirty, "1" + std::string(30, '0') + ".25", 0},
      {"0." + std::string(29, '0') + "1", "1.25" + std::string(27, '0') + "1", 0},
      {"1" + std::string(40, '0') + "e-40", "2.25", 0},
      {"7.5 and then some words", "8.75", 0},
      {"1" + thirty, "1.25", 1},                              // 31 digits before the point
      {"0." + std::string(30, '0') + "1", "1.25", 1},           // 31 after it
      {"1." + std::string(100, '1'), "1.25", 1},
  };
  for (const Case& c : cases) {
    const std::string text = header("Hand") + entry("08/21/06", "Edited", c.amount) + entry("08/22/06", "GAS", "1.25");
    store_ledger("Hand", text);
    const Transcript t = view_first();
    const std::string note =
        c.left_out == 0 ? "" : "\tNot in this subtotal: 1 amount that is too large or has too many decimal places.\n\n";
    EXPECT_EQ(t.output, before_ledger("Hand") + text + "\n\n" + "\n\tThe subtotal for this inkwick is $" + c.subtotal +
                            "\n\n" + note + "Full Address:  C:\\Ledgers\\Hand.txt\n\n" + kMenu)
        << c.amount;
  }
}

TEST_F(View, AMissingLedgerFileEndsWithErrorSixAfterOneKey) {
  write_file(on_c("Program Files/recentLogs.txt"), crlf("C:\\Ledgers\\\n\tgone\n"));
  const Transcript t = run("3\n1\n\nx\n");
  EXPECT_EQ(t.output, before_ledger("gone") + kError6);
  EXPECT_EQ(t.exit_status, 0);
}

TEST_F(View, WithNoLedgerRecordedYetTheMainMenuFollows) {
  write_file(on_c("Program Files/recentLogs.txt"), "");
  const Transcript t = run("3\nx\n");
  EXPECT_EQ(t.output, kStart + kHeading +
                          "\nNo inkwick has been started yet. Choose 1 at the main menu to start one.\n" + kMenu);
}

TEST_F(View, AMissingRecentLogsFileEndsWithErrorFive) {
  const Transcript t = run("3\n\nx\n");
  EXPECT_EQ(t.output, kStart + kHeading + kError5);
  EXPECT_EQ(t.exit_status, 0);
}

TEST_F(View, LargeLedgersAreShownWholeWithTheirExactSum) {
  // Both sizes take many reads of the file, the last of them only part of a piece.
  for (const std::size_t size : {std::size_t{2'000'000}, std::size_t{12'000'000}}) {
    std::string text = header("Big");
    std::int64_t cents = 0;
    for (std::int64_t i = 1; text.size() < size; ++i) {
      const std::int64_t amount = (i * 7919) % 1'000'000;  // up to 9999.99
      cents += amount;
      text += entry("08/21/06", i % 3 == 0 ? "Groceries" : "GAS",
                    std::to_string(amount / 100) + "." + std::to_string(100 + amount % 100).substr(1));
    }
    store_ledger("Big", text);
    const Transcript t = view_first();
    EXPECT_EQ(t.output, before_ledger("Big") + shown(text, cents_text(cents), "C:\\Ledgers\\Big.txt") + kMenu) << size;
  }
}

TEST_F(View, CreateThenEntriesThenViewRunInOnePassAndTheMenuFollowsOnce) {
  const Transcript t = run(
      "1\n\n\n\n\n"                  // create with every default, yes to entries
      "08/21/06\nGas\n12.5\n\ny\n"     // first entry, accepted; another
      "08/22/06\nLunch\n7.25\n\nn\n"   // second entry, accepted; no more
      "\nx\n");                         // yes to the view, then exit
  const std::string first = entry("08/21/06", "Gas", "12.50");
  const std::string second = entry("08/22/06", "Lunch", "7.25");
  const std::string date_to_amount =
      "\nEnter date (ex. MM/DD/YY): "
      "\nEnter description \n(less than 40 characters and no '$' signs): "
      "\nEnter amount: \n";
  const auto echo = [](const std::string& line) {
    return "\n\tThis is your entry...\n\n" + line + "\nIs this entry correct? (Y/N): ";
  };
  const std::string another = "\nWould you like to make another entry to the same inkwick? (Y/N): ";
  EXPECT_EQ(t.output,
            kStart +
                "\n\t\tNew Inkwick\n"
                "\nWhat do you want to name this inkwick? \n(less than 30 characters): "
                "\nEnter the address of the folder where you want to save this inkwick \n(starts with C:\\): \n"
                "\n\tHere is where your inkwick will be saved...\nc:\\program files\\Untitled.txt\n"
                "\nIs this address correct? (Y/N): "
                "\nWould you like to add a new entry to your new inkwick? (Y/N): "
                "\n\t\tNew Entry\n\n" +
                date_to_amount + echo(first) + another + date_to_amount + echo(second) + another +
                "\nWould you like to view the same inkwick? (Y/N): " + kHeading +
                shown(header("Untitled") + first + second, "19.75", "c:\\program files\\Untitled.txt") + kMenu);
  EXPECT_EQ(t.exit_status, 0);
}

}  // namespace
}  // namespace inkwick::testing
