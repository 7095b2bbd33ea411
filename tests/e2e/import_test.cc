// `inkwick import`: bank statements in the shapes banks export, read into a
// ledger by the real program, with the ledger files compared byte for byte.
// Nothing is imported twice, and a file that cannot be read writes nothing.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "e2e/harness.h"
#include "support/ledger_texts.h"

namespace inkwick::testing {
namespace {

// Runs the real program's import command on a ledger of drive C and judges it by exit status,
// printed text and the bytes left on disk. A test usually writes a statement file with
// statement(), passes its address to import(), then compares ledger_bytes() with a header plus the
// lines it expects. The kLayouts table drives the first test, and its rows 0 and 1 serve later
// tests by index, so their order matters. The later tests set import beside the dry run, add and
// undo, then run copies at once and kill runs midway.
const char* const kLedger = "Ledgers/trip.txt";
// The same file as kLedger, written as the program is given it: kLedger is the path below the
// drive's root for reading and writing bytes directly. Change the two together, or the tests would
// look at a ledger the program never touched.
const std::string kLedgerAddress = "C:\\Ledgers\\trip.txt";

class Import : public ProgramTest {
 protected:
  // Each test begins with a ledger that holds its header and no entries, so whatever follows the
  // header was put there by the test or by the program it ran.
  void SetUp() override {
    ProgramTest::SetUp();
    write_file(on_c(kLedger), ledger_header_bytes("trip"));
  }

  /// Writes a statement file on C:\Statements and returns its address.
  std::string statement(const std::string& name, const std::string& bytes) const {
    // The file is written through its host path but returned as a drive C address, because only
    // the second form goes on the command line. A name used before is written over, which lets a
    // loop reuse "broken.csv".
    write_file(on_c("Statements/" + name), bytes);
    return "C:\\Statements\\" + name;
  }

  // Passing options replaces the default instead of adding to it: import(file, {"--dry-run"}) runs
  // without --yes. A caller that has other options and still wants the entries written must add
  // --yes itself.
  Transcript import(const std::string& file, std::vector<std::string> options = {"--yes"}) {
    std::vector<std::string> arguments = {"import", kLedgerAddress, file};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return run_with_arguments(arguments);
  }

  [[nodiscard]] std::string ledger_bytes() const { return file_bytes(on_c(kLedger)); }
};

// One statement shape and what should come of it. The options are those the shape needs besides
// --yes, and are empty where the program works out the columns alone.
struct Layout {
  std::string name;
  std::string file;
  std::vector<std::string> options;
  // They end in "\n" because that is how the program prints them in a dry run; the ledger on disk
  // ends its lines in "\r\n", so byte comparisons pass them through crlf() first.
  std::string entries;  ///< the lines the import appends, "\n"-ended
};

// Money in is left out and money out loses its sign. Which sign means money out follows the rows:
// card-positive.csv has two positive amounts and one negative, so 15.99 and 40.00 are the
// spending. A day above 12 settles the date order: 25/03/2026 makes 02/04/2026 the second of
// April. In card.csv the newest row is first, yet the entries come oldest first. Descriptions are
// cut at 39 characters, as "CARD PAYMENT TO VERY LONG MERCHANT NAME" shows.
const std::vector<Layout> kLayouts = {
    {"card.csv",
     "Transaction Date,Post Date,Description,Category,Type,Amount\r\n"
     "03/18/2026,03/18/2026,Payment Thank You-Mobile,,Payment,150.00\r\n"
     "03/16/2026,03/17/2026,\"BOOKS, MAPS & MORE\",Shopping,Sale,-23.99\r\n"
     "03/14/2026,03/15/2026,COFFEE HOUSE #12,Food & Drink,Sale,-4.50\r\n"
     "03/14/2026,03/15/2026,COFFEE HOUSE #12,Food & Drink,Sale,-4.50\r\n",
     {},
     entry("03/14/26", "COFFEE HOUSE #12", "4.50") + entry("03/14/26", "COFFEE HOUSE #12", "4.50") +
         entry("03/16/26", "BOOKS, MAPS & MORE", "23.99")},
    {"checking.csv",
     "Account Name : Everyday Checking\n"
     "Account Number : XXXX1234\n"
     "\n"
     "Date,Description,Amount,Running Bal.\n"
     "01/01/2026,Beginning balance as of 01/01/2026,,\"5,210.33\"\n"
     "01/03/2026,\"RENT JANUARY\",\"-1,450.00\",\"3,760.33\"\n"
     "01/15/2026,\"PAYROLL DEPOSIT\",\"2,400.00\",\"6,160.33\"\n"
     "01/20/2026,\"GROCERY MART\",\"-86.41\",\"6,073.92\"\n",
     {},
     entry("01/03/26", "RENT JANUARY", "1450.00") + entry("01/20/26", "GROCERY MART", "86.41")},
    {"debit-credit.csv",
     "Posting Date,Description,Debit,Credit,Balance\n"
     "2026-02-01,Electric company,62.10,,937.90\n"
     "2026-02-03,Transfer from savings,,200.00,1137.90\n"
     "2026-02-11,Pharmacy,12,,1125.90\n",
     {},
     entry("02/01/26", "Electric company", "62.10") + entry("02/11/26", "Pharmacy", "12.00")},
    {"headerless.csv",
     "\"04/17/2026\",\"-12.34\",\"*\",\"\",\"HARDWARE STORE 0042\"\n"
     "\"04/18/2026\",\"-3.00\",\"*\",\"1021\",\"CHECK 1021\"\n"
     "\"04/20/2026\",\"500.00\",\"*\",\"\",\"ONLINE TRANSFER FROM SAVINGS\"\n",
     {"--date-column", "1", "--description-column", "5", "--amount-column", "2"},
     entry("04/17/26", "HARDWARE STORE 0042", "12.34") + entry("04/18/26", "CHECK 1021", "3.00")},
    {"european.csv",
     "\xEF\xBB\xBF"
     "Date;Payee;Memo;Amount (EUR)\r\n"
     "02.03.2026;Baeckerei Mueller;Kartenzahlung;-3,80\r\n"
     "15.03.2026;Stadtwerke;Abschlag;-1.234,56\r\n"
     "28.03.2026;Arbeitgeber GmbH;Gehalt;2.950,00\r\n",
     {},
     entry("03/02/26", "Baeckerei Mueller", "3.80") + entry("03/15/26", "Stadtwerke", "1234.56")},
    {"card-positive.csv",
     "Date,Description,Card Member,Account #,Amount\n"
     "03/14/26,STREAMING SERVICE,J DOE,-41005,15.99\n"
     "03/15/26,GAS STATION 77,J DOE,-41005,40.00\n"
     "03/20/26,ONLINE PAYMENT - THANK YOU,J DOE,-41005,-55.99\n",
     {},
     entry("03/14/26", "STREAMING SERVICE", "15.99") + entry("03/15/26", "GAS STATION 77", "40.00")},
    {"long-names.csv",
     "Date,Description,Amount\n"
     "25/03/2026,CARD PAYMENT TO VERY LONG MERCHANT NAME LIMITED ON 24-03-2026,-45.00\n"
     "02/04/2026,DIRECT DEBIT TO A MOBILE TELEPHONE COMPANY REF 0099887766,-19.99\n",
     {},
     entry("03/25/26", "CARD PAYMENT TO VERY LONG MERCHANT NAME", "45.00") +
         entry("04/02/26", "DIRECT DEBIT TO A MOBILE TELEPHONE COMP", "19.99")},
};

// The second run of the same file must find every row already there. Equal rows are matched by
// number, not just by text: card.csv has two identical coffees, both are written the first time,
// and neither is written again.
TEST_F(Import, EachLayoutBecomesTheLinesAddWouldWriteAndAgainAddsNothing) {
  for (const Layout& layout : kLayouts) {
    // Clears what the previous layout wrote, so that each comparison needs only its own entries
    // after the header.
    write_file(on_c(kLedger), ledger_header_bytes("trip"));
    const std::string file = statement(layout.name, layout.file);
    std::vector<std::string> options = layout.options;
    options.push_back("--yes");
    const Transcript first = import(file, options);
    EXPECT_EQ(first.exit_status, 0) << layout.name << first.errors;
    EXPECT_EQ(first.errors, "") << layout.name;
    EXPECT_EQ(ledger_bytes(), ledger_header_bytes("trip") + crlf(layout.entries)) << layout.name;

    const Transcript again = import(file, options);
    EXPECT_EQ(again.exit_status, 0) << layout.name;
    EXPECT_NE(again.output.find("\nNew entries: 0, total $0.00\n"), std::string::npos) << again.output;
    EXPECT_TRUE(again.output.ends_with("Nothing new to write.\n")) << again.output;
    EXPECT_EQ(ledger_bytes(), ledger_header_bytes("trip") + crlf(layout.entries)) << layout.name;
  }
}

// Rows are matched by how often they occur. The second statement has two coffees and two Books
// rows; the ledger holds two coffees and one Books, so three rows are known and one Books is new.
// With the late charge and the market that makes 7.00 + 18.00 + 41.15 = 66.15.
TEST_F(Import, AnOverlappingStatementAddsOnlyItsNewRows) {
  // March's first statement, then one that repeats its last days: a late
  // charge posted on a day already seen is new all the same.
  const std::string first = statement("march-1.csv",
                                      "Date,Description,Amount\n"
                                      "2026-03-01,Bakery,-3.20\n"
                                      "2026-03-10,Coffee,-2.50\n"
                                      "2026-03-10,Coffee,-2.50\n"
                                      "2026-03-12,Books,-18.00\n");
  const std::string second = statement("march-2.csv",
                                       "Date,Description,Amount\n"
                                       "2026-03-10,Coffee,-2.50\n"
                                       "2026-03-10,Coffee,-2.50\n"
                                       "2026-03-10,Late charge,-7.00\n"
                                       "2026-03-12,Books,-18.00\n"
                                       "2026-03-12,Books,-18.00\n"
                                       "2026-03-20,Market,-41.15\n");
  ASSERT_EQ(import(first).exit_status, 0);
  const Transcript t = import(second);
  EXPECT_EQ(t.exit_status, 0) << t.errors;
  EXPECT_NE(t.output.find("New entries: 3, total $66.15\nAlready in the ledger: 3\n"), std::string::npos) << t.output;
  // New lines go at the end and the ledger is not sorted again: the late charge of 03/10 stands
  // after the Books line of 03/12.
  EXPECT_EQ(ledger_bytes(), ledger_header_bytes("trip") +
                                crlf(entry("03/01/26", "Bakery", "3.20") + entry("03/10/26", "Coffee", "2.50") +
                                     entry("03/10/26", "Coffee", "2.50") + entry("03/12/26", "Books", "18.00") +
                                     entry("03/10/26", "Late charge", "7.00") + entry("03/12/26", "Books", "18.00") +
                                     entry("03/20/26", "Market", "41.15")));
  // Both again: nothing.
  const std::string before = ledger_bytes();
  EXPECT_EQ(import(first).exit_status, 0);
  EXPECT_EQ(import(second).exit_status, 0);
  EXPECT_EQ(ledger_bytes(), before);
}

TEST_F(Import, ABrokenFileWritesNothingAndNamesTheLineAndTheReason) {
  const struct {
    std::string file;
    std::string error;
  } kCases[] = {
      {"Date,Description,Amount\n2026-03-01,Tea,-1.00\n2026-03-02,\"Cake,-2.00\n2026-03-03,Tea,-1.00\n",
       "line 3: a quoted field is never closed"},
      {"Date,Description,Amount\n2026-03-01,Tea,-1.00\n2026-03-02,Cake\n", "line 3: 2 fields where 3 are needed"},
      {"Date,Description,Amount\n2026-03-01,Tea,-1.00\n2026-03-32,Cake,-2.00\n",
       "line 3: the date \"2026-03-32\" cannot be read as YYYY-MM-DD, as the dates above it are"},
      {"Date,Description,Amount\n2026-03-01,Tea,-1.00\n2026-03-02,Cake,two\n",
       "line 3: the amount \"two\" cannot be read: characters that are no part of an amount"},
      {"Date,Description,Amount\n01/02/2026,Tea,-1.00\n02/01/2026,Cake,-2.00\n",
       "the dates read in more than one way (MM/DD/YYYY or DD/MM/YYYY): say which with --date-format"},
  };
  write_file(on_c(kLedger), ledger_header_bytes("trip") + crlf(entry("03/01/26", "Tea", "1.00")));
  const std::string before = ledger_bytes();
  for (const auto& c : kCases) {
    const std::string file = statement("broken.csv", c.file);
    const Transcript t = import(file);
    EXPECT_EQ(t.exit_status, 1) << c.error;
    EXPECT_EQ(t.output, "") << c.error;
    EXPECT_EQ(t.errors, "inkwick: nothing imported: " + file + (c.error.starts_with("line") ? ", " : ": ") + c.error +
                            "\n");
    EXPECT_EQ(ledger_bytes(), before) << c.error;
  }
}

// The wording of the reason differs between hosts, so only its form is checked: the fixed
// beginning, then some text, then one line feed at the very end.
TEST_F(Import, AStatementThatCannotBeReadGetsTheHostsReasonOnOneLine) {
  const std::string before = ledger_bytes();
  const Transcript t = import("C:\\Statements\\none.csv");
  EXPECT_EQ(t.exit_status, 1);
  EXPECT_EQ(t.output, "");
  const std::string told = "inkwick: nothing imported: cannot read C:\\Statements\\none.csv: ";
  ASSERT_TRUE(t.errors.starts_with(told)) << t.errors;
  // The host's own words, as every build tells them: no full stop, one line.
  EXPECT_GT(t.errors.size(), told.size() + 1) << t.errors;
  EXPECT_EQ(t.errors.find('\n'), t.errors.size() - 1) << t.errors;
  EXPECT_EQ(t.errors.find('\r'), std::string::npos) << t.errors;
  EXPECT_FALSE(t.errors.ends_with(".\n")) << t.errors;
  EXPECT_EQ(ledger_bytes(), before);
}

const std::string kSummary =
    "Statement C:\\Statements\\checking.csv\n"
    "  comma-separated, header on line 4: date \"Date\", description \"Description\", amount \"Amount\"\n"
    "  dates MM/DD/YYYY; money out: negative amounts, as most rows are\n"
    "New entries: 2, total $1536.41\n"
    "Already in the ledger: 0\n"
    "Money in, skipped: 1\n"
    "Lines without a date or an amount, skipped: 1\n"
    "To confirm, over $999: 1\n"
    "  01/03/26................RENT JANUARY...........................$1450.00\n";

// A dry run needs no --yes and succeeds with status 0, unlike a run that stops for want of a
// confirmation.
TEST_F(Import, ADryRunShowsTheSummaryAndTheLinesAndWritesNothing) {
  const std::string file = statement("checking.csv", kLayouts[1].file);
  const Transcript t = import(file, {"--dry-run"});
  EXPECT_EQ(t.exit_status, 0);
  EXPECT_EQ(t.errors, "");
  EXPECT_EQ(t.output, kSummary + "Would write:\n" + kLayouts[1].entries);
  EXPECT_EQ(ledger_bytes(), ledger_header_bytes("trip"));
}

// Without --yes the summary still goes to the output, while the refusal goes to the errors with
// status 1. The second run prints the same summary, with 0 entries already in the ledger, which it
// could not do had the first one written anything.
TEST_F(Import, AScriptWritesOnlyWithYes) {
  const std::string file = statement("checking.csv", kLayouts[1].file);
  const Transcript t = import(file, {});
  EXPECT_EQ(t.exit_status, 1);
  EXPECT_EQ(t.output, kSummary);
  EXPECT_EQ(t.errors, "inkwick: nothing written: run the command again with --yes to write the new entries\n");
  EXPECT_EQ(ledger_bytes(), ledger_header_bytes("trip"));

  const Transcript yes = import(file, {"-y"});
  EXPECT_EQ(yes.exit_status, 0);
  EXPECT_EQ(yes.output, kSummary + "Written: 2 entries\n");
  EXPECT_EQ(ledger_bytes(), ledger_header_bytes("trip") + crlf(kLayouts[1].entries));
}

// The statement uses semicolons, dotted day-first dates and decimal commas, while add gets the
// same values as MM/DD/YY and a decimal point. Equal ledgers therefore show that import converts
// each value to what add would have been given.
TEST_F(Import, WritesWhatAddWritesForTheSameAnswers) {
  // Random rows, imported at once into one ledger and added one by one into
  // another: the two files must be the same, byte for byte.
  std::mt19937 random(20260316);
  // Both ends are included, so pick(0, 8) reaches all nine words. Days stop at 28 to be valid in
  // every month.
  const auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  const std::string words[] = {"Cafe", "Market", "Rent", "Fuel", "Books", "Bus", "Caf\xC3\xA9", "Chemist", "Tools"};
  std::string file = "Date;Payee;Amount\n";
  std::vector<std::vector<std::string>> answers;
  for (int i = 0; i < 30; ++i) {
    const int month = pick(1, 12);
    const int day = pick(1, 28);
    std::string description = words[pick(0, 8)];
    for (int w = pick(0, 6); w > 0; --w) {
      const std::string word = words[pick(0, 8)];
      // Keeps the description within 39 bytes, so that no row is long enough to be cut. The
      // accented word takes five bytes for four letters, which only makes the limit stricter.
      if (description.size() + 1 + word.size() <= 39) description += " " + word;
    }
    // About one row in four is from 1000.00 to 999999.99, the others from 0.01 to 999.99, so
    // amounts both above and below the $999 mark for confirmation occur.
    const long cents = pick(0, 3) == 0 ? pick(100000, 99999999) : pick(1, 99999);
    const std::string whole = std::to_string(cents / 100);
    // Adding 100 and dropping the first digit keeps a leading zero: 1205 cents give 105, then
    // "05", and with the whole part "12" the amount is 12.05.
    const std::string fraction = std::to_string(100 + cents % 100).substr(1);
    char date[16];
    std::snprintf(date, sizeof date, "%02d.%02d.2026", day, month);
    file += std::string(date) + ";" + description + ";-" + whole + "," + fraction + "\n";
    char entered[16];
    std::snprintf(entered, sizeof entered, "%02d/%02d/26", month, day);
    answers.push_back({entered, description, whole + "." + fraction});
  }
  // Money in, which import skips; it has no counterpart in the answers, so an entry for it would
  // make the ledgers differ.
  file += "01.01.2026;Salary;2500,00\n";
  ASSERT_EQ(import(statement("random.csv", file)).exit_status, 0);
  const std::string imported = ledger_bytes();

  // Oldest first; a statement whose last row is older than its first is read from its end.
  write_file(on_c(kLedger), ledger_header_bytes("trip"));
  // Puts the year before month and day so that text order is date order: "03/16/26" becomes
  // "2603/16".
  const auto day_of = [](const std::vector<std::string>& a) { return a[0].substr(6) + a[0].substr(0, 5); };
  // Reversing has to come before the sort. It decides the order of rows that share a day, and the
  // stable sort then keeps that order; an unstable sort could swap them and the bytes would no
  // longer match.
  if (day_of(answers.back()) < day_of(answers.front())) std::reverse(answers.begin(), answers.end());
  std::stable_sort(answers.begin(), answers.end(), [&](const auto& a, const auto& b) { return day_of(a) < day_of(b); });
  for (const std::vector<std::string>& a : answers) {
    const Transcript t = run_with_arguments({"add", kLedgerAddress, a[0], a[1], a[2], "--yes"});
    ASSERT_EQ(t.exit_status, 0) << t.errors;
  }
  EXPECT_EQ(imported, ledger_bytes());
}

// The ledger has a line typed by hand before the import and an added entry after it. Undo removes
// just the three imported lines from between them, and the later add has not taken the import's
// place as the change to undo. A second undo finds nothing, so there is one step back and no more.
TEST_F(Import, UndoTakesAnImportBackAsOneChangeKeepingWhatWasAddedAfter) {
  // Not in the form of an entry, and it carries its own "\r\n", so it is joined to the expected
  // bytes without crlf().
  const std::string by_hand = "paid back to Ann $-5\r\n";
  write_file(on_c(kLedger), ledger_header_bytes("trip") + by_hand);
  ASSERT_EQ(import(statement("card.csv", kLayouts[0].file)).exit_status, 0);
  // What undo keeps of an import is a line or two, however large the ledger.
  EXPECT_LT(file_bytes(on_c("Ledgers/.trip.txt.undo")).size(), 100U);
  const std::string later = entry("03/20/26", "Lunch", "12.50");
  ASSERT_EQ(run_with_arguments({"add", kLedgerAddress, "03/20/26", "Lunch", "12.50", "--yes"}).exit_status, 0);

  const Transcript t = run_with_arguments({"undo", kLedgerAddress, "--yes"});
  EXPECT_EQ(t.output, "Undo the last change to " + kLedgerAddress + ":\nbefore: " +
                          entry("03/14/26", "COFFEE HOUSE #12", "4.50") + "before: " +
                          entry("03/14/26", "COFFEE HOUSE #12", "4.50") + "before: " +
                          entry("03/16/26", "BOOKS, MAPS & MORE", "23.99") + "after:  (no line)\n");
  EXPECT_EQ(t.errors, "");
  EXPECT_EQ(t.exit_status, 0);
  EXPECT_EQ(ledger_bytes(), ledger_header_bytes("trip") + by_hand + crlf(later));
  EXPECT_EQ(run_with_arguments({"undo", kLedgerAddress, "--yes"}).errors,
            "inkwick: ledger not changed: nothing to undo\n");
}

// Copies of the program import the same statements at the same time: the
// rows already there are counted and the new ones written in one step under
// the ledger's lock, so each row lands once, whichever copy writes it.
TEST_F(Import, ImportsRacingOneAnotherAddEachRowOnce) {
  // Four copies start on the same empty ledger in each round. Were counting and writing separate
  // steps, two copies could both find no rows and both write all 40.
  constexpr int kCopies = 4;
  std::string rows = "Date,Description,Amount\n";
  std::string expected;
  for (int i = 0; i < 40; ++i) {
    const std::string day = std::to_string(10 + i % 18);
    const std::string name = i % 5 == 0 ? "Coffee" : "Shop " + std::to_string(i);  // the coffees, twice a day
    rows += "2026-03-" + day + "," + name + ",-" + std::to_string(1 + i % 9) + ".25\n";
  }
  const std::string march = statement("march.csv", rows);
  ASSERT_EQ(import(march, {"--dry-run"}).exit_status, 0);
  ASSERT_EQ(import(march).exit_status, 0);
  // The ledger as a single undisturbed import leaves it; every race must end with exactly these
  // bytes.
  const std::string once = ledger_bytes();

  for (int round = 0; round < 3; ++round) {
    write_file(on_c(kLedger), ledger_header_bytes("trip"));
    // Sized before the threads start, so each copy fills its own element and the vector never
    // moves while they run. The results are read only after all the joins.
    std::vector<Transcript> transcripts(kCopies);
    std::vector<std::thread> copies;
    for (int copy = 0; copy < kCopies; ++copy) {
      // The copy number is captured by value because the loop variable changes while the threads
      // run.
      copies.emplace_back([&, copy] { transcripts[static_cast<std::size_t>(copy)] = import(march); });
    }
    for (std::thread& copy : copies) copy.join();
    int wrote = 0;
    for (const Transcript& t : transcripts) {
      EXPECT_EQ(t.exit_status, 0) << t.errors;
      if (t.output.ends_with("Written: 40 entries\n")) {
        ++wrote;
      } else {
        // A copy that did not write must find all 40 rows. Any smaller number would mean that it
        // saw part of another copy's import.
        EXPECT_TRUE(t.output.ends_with("Already in the ledger: 40\nMoney in, skipped: 0\nNothing new to write.\n"))
            << t.output;
      }
    }
    EXPECT_EQ(wrote, 1) << "round " << round;
    EXPECT_EQ(ledger_bytes(), once) << "round " << round;
  }
}

// An import killed at any moment leaves the ledger as it was or with every
// new line, once the next command has read it, and an undo copy that takes
// back exactly what is there: the import, or nothing.
TEST_F(Import, AKilledImportLeavesTheOldLedgerOrAllItsLinesAndAnUndoThatFits) {
  // The 40,000 old lines and 3,000 new rows make the import long enough for a kill to land at
  // different stages of it.
  std::string old_ledger = ledger_header_bytes("trip");
  for (int i = 0; i < 40000; ++i) old_ledger += "entry " + std::to_string(i) + " $1\r\n";
  std::string rows = "Date,Description,Amount\n";
  for (int i = 0; i < 3000; ++i) rows += "2026-03-" + std::to_string(10 + i % 18) + ",Shop " + std::to_string(i) + ",-1.50\n";
  const std::string file = statement("march.csv", rows);
  write_file(on_c(kLedger), old_ledger);

  // One run is left to finish. Its duration goes to kill_at_random() below, and the ledger it
  // leaves is the only result accepted besides the old one.
  const auto start = std::chrono::steady_clock::now();
  int status = 0;
  ::waitpid(start_in_background({"import", kLedgerAddress, file, "--yes"}), &status, 0);
  const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const std::string new_ledger = ledger_bytes();
  // The reference itself is checked first: the old bytes are untouched at the front and exactly
  // 3000 lines follow. Otherwise the rounds below could agree with a wrong result.
  ASSERT_TRUE(new_ledger.starts_with(old_ledger));
  ASSERT_EQ(std::count(new_ledger.begin() + static_cast<std::ptrdiff_t>(old_ledger.size()), new_ledger.end(), '\n'),
            3000);

  const std::filesystem::path unfinished = on_c("Ledgers/.trip.txt.unfinished");
  std::mt19937 random(22);
  int old_ones = 0;
  int new_ones = 0;
  int finished = 0;
  for (int run = 0; run < 50; ++run) {
    write_file(on_c(kLedger), old_ledger);
    // The timed run and earlier rounds can leave an undo copy behind. With one still there, a
    // round killed before it changed anything might have something to undo.
    std::filesystem::remove(on_c("Ledgers/.trip.txt.undo"));
    kill_at_random(start_in_background({"import", kLedgerAddress, file, "--yes"}), run, took, on_c(kLedger), random);
    // Has to be looked at before the next command runs, since that command settles an unfinished
    // change and the file is gone afterwards.
    if (std::filesystem::exists(unfinished)) ++finished;
    // Even a command that just lists entries completes what the killed import left, so the
    // ledger's bytes are compared only after it has run.
    ASSERT_EQ(run_with_arguments({"entries", kLedgerAddress}).exit_status, 0) << "run " << run;
    const std::string after = ledger_bytes();
    ASSERT_TRUE(after == old_ledger || after == new_ledger) << "run " << run << ": " << after.size() << " bytes";
    ASSERT_FALSE(std::filesystem::exists(unfinished)) << "run " << run;
    // The condition selects which of the two counters is incremented.
    ++(after == old_ledger ? old_ones : new_ones);
    // Undo is run in both outcomes and both must end at the old ledger: after a completed import
    // it takes the new lines away, and after one that left no trace it refuses and changes
    // nothing.
    const Transcript undone = run_with_arguments({"undo", kLedgerAddress, "--yes"});
    if (after == new_ledger) {
      EXPECT_EQ(undone.exit_status, 0) << "run " << run << ": " << undone.errors;
    } else {
      EXPECT_TRUE(undone.errors.starts_with("inkwick: ledger not changed: nothing to undo")) << undone.errors;
    }
    EXPECT_EQ(ledger_bytes(), old_ledger) << "run " << run;
  }
  // The counts are printed and not checked, because where a kill lands depends on the machine's
  // timing even with a fixed seed. They show whether a run reached both outcomes.
  std::cerr << "killed imports: " << old_ones << " left the old ledger, " << new_ones << " the new one; " << finished
            << " of them a change the next command finished\n";
}

}  // namespace
}  // namespace inkwick::testing
