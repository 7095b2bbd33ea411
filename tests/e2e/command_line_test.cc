// The command line beside the menu, as a script meets it: list, view, add and
// export, the flags, and the exit statuses, with standard output, standard
// error and the files compared byte for byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "e2e/harness.h"
#include "support/ledger_texts.h"

namespace inkwick::testing {
namespace {

// Each test puts a records file and, where it needs one, a ledger on the test's C drive, starts
// the program with arguments, and then compares what it printed and what the files hold. The
// records must be in place before a run, because names and numbers are looked up in them. Ledgers
// are stored with "\r\n" while expected texts are written with "\n", and `crlf` and `lf` go
// between the two. For `view` and `add` the menu is run first, and its result is what the command
// must match. Status 0 stands for success, 1 for a request that could not be met and 2 for a
// command line that could not be understood.
const std::string kHeader = ledger_header("Trip");
// Relative to the C drive, so it must agree with the folder and name that `store_trip` records.
const char* const kTrip = "Ledgers/trip.txt";

/// Whether the program under test is the Windows build, whose output the
/// harness reads with "\r\n" as "\n".
bool runs_windows_build() {
  // An empty value counts as unset, as it does where the tests choose the program to start.
  const char* program = std::getenv("INKWICK_TEST_PROGRAM");
  return program != nullptr && *program != '\0';
}

/// "\r\n" read as "\n".
std::string lf(std::string text) {
  // After the "\r" is erased, `at` is the place of the "\n", so the search goes on from there and
  // ends. One "\r" goes for each "\n": "a\r\nb" becomes "a\nb", while "\r\r\n" keeps its first
  // "\r".
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) text.erase(at, 1);
  return text;
}

// Fixture for these tests. `store_trip` sets up the common case of one recorded ledger with its
// file, `record` alone sets up records whose files may be absent, and `trip_bytes` reads the
// ledger back to show whether a command changed it.
class CommandLine : public ProgramTest {
 protected:
  /// Records the ledgers in this order, each as C:\Ledgers\NAME.txt unless
  /// the name is given with a folder ("D:\\Other\\trip").
  void record(const std::vector<std::pair<std::string, std::string>>& folders_and_names) {
    // The folder must end in a backslash, since the name follows it directly in the address. The
    // order of the pairs gives the numbers, from 1.
    std::string records;
    for (const auto& [folder, name] : folders_and_names) records += folder + "\n\t" + name + "\n";
    write_file(on_c("Program Files/recentLogs.txt"), crlf(records));
  }

  // Writes the records and the ledger, so trip becomes number 1 and the one name on record. A test
  // can call it again to go back to a known state between two runs. With no entries the ledger is
  // its header alone.
  void store_trip(const std::string& entries) {
    record({{"C:\\Ledgers\\", "trip"}});
    write_file(on_c(kTrip), crlf(kHeader + entries));
  }

  // The bytes are as stored, with "\r\n", so an expected text needs `crlf` before it is compared.
  [[nodiscard]] std::string trip_bytes() const { return file_bytes(on_c(kTrip)); }
};

// ---- flags and usage errors -------------------------------------------------

TEST_F(CommandLine, HelpPrintsTheUsageOnStandardOutput) {
  // No records are set up: help must work before there is a ledger.
  for (const char* flag : {"--help", "-h"}) {
    const Transcript t = run_with_arguments({flag});
    EXPECT_EQ(t.exit_status, 0) << flag;
    EXPECT_TRUE(t.output.starts_with("Usage: inkwick\n")) << t.output;
    // Looked for anywhere in the text, so other lines may come between them. Those that end in
    // "\n" must also end their line, so an option added to one of these commands needs a change
    // here.
    for (const char* command : {"inkwick list [--json]\n", "inkwick view LEDGER [--json]\n",
                                "inkwick add LEDGER DATE DESCRIPTION AMOUNT [--yes]\n",
                                "inkwick export LEDGER [--format csv|journal|beancount]\n",
                                "inkwick completion bash|zsh|fish\n",
                                "inkwick report [LEDGER...] [--by month|year|description|ledger]\n",
                                "C:\\Program Files\\recentLogs.txt"}) {
      EXPECT_NE(t.output.find(command), std::string::npos) << command;
    }
    EXPECT_EQ(t.errors, "");
  }
}

TEST_F(CommandLine, VersionPrintsTheNameAndVersion) {
  for (const char* flag : {"--version", "-V"}) {
    const Transcript t = run_with_arguments({flag});
    EXPECT_EQ(t.exit_status, 0);
    // `regex_match` has to cover the whole output, so a second line fails. The number needs at
    // least one dot: "inkwick 1.2" passes and "inkwick 1" does not.
    EXPECT_TRUE(std::regex_match(t.output, std::regex("inkwick [0-9]+(\\.[0-9]+)+\n"))) << t.output;
  }
}

TEST_F(CommandLine, AUsageErrorPrintsWhyAndWhereToLookOnStandardErrorWithStatus2) {
  // The ledger is real, so the `add` cases below would have something to write to if a wrong
  // option were let through. The check after the loop shows that none did.
  store_trip(entry("01/02/26", "Lunch", "12.50"));
  // A near miss gets a suggestion, as exprot does for export, and a word far from all of them gets
  // none. An option that exists but goes with another command is told apart from one that does not
  // exist. "--format" at the end and "--format=" get the same message, since both lack a value.
  const struct {
    std::vector<std::string> arguments;
    std::string why;
  } kCases[] = {
      {{"--bogus"}, "no option --bogus"},
      {{"--hlep"}, "no option --hlep; did you mean --help?"},
      {{"frobnicate"}, "no command frobnicate"},
      {{"exprot", "trip"}, "no command exprot; did you mean export?"},
      {{"lsit"}, "no command lsit; did you mean list?"},
      {{"--"}, "no command given"},
      {{"view"}, "view takes 1 argument: LEDGER [--json]"},
      {{"list", "trip"}, "list takes no arguments: [--json]"},
      {{"add", "trip", "01/02/26", "Lunch"}, "add takes 4 arguments: LEDGER DATE DESCRIPTION AMOUNT [--yes]"},
      {{"add", "trip", "01/02/26", "Lunch", "5", "--yess"}, "no option --yess; did you mean --yes?"},
      {{"list", "--yes"}, "--yes goes only with add, delete, edit, undo, import"},
      {{"view", "trip", "--format", "csv"}, "--format goes only with export, report"},
      {{"export", "trip", "--format", "xml"}, "no --format xml; choose csv, journal or beancount"},
      {{"export", "trip", "--format", "jornal"}, "no --format jornal; did you mean journal?"},
      {{"export", "trip", "--format"}, "--format needs one of csv, journal or beancount"},
      {{"export", "trip", "--format="}, "--format needs one of csv, journal or beancount"},
      {{"add", "trip", "01/02/26", "Lunch", "5", "--yes=no"}, "--yes takes no value"},
  };
  for (const auto& c : kCases) {
    const Transcript t = run_with_arguments(c.arguments);
    EXPECT_EQ(t.exit_status, 2) << c.why;
    EXPECT_EQ(t.output, "") << c.why;
    // The whole text is compared, so a usage error is these two lines and nothing more, such as
    // the full usage.
    EXPECT_EQ(t.errors, "inkwick: " + c.why + "\nTry 'inkwick --help'.\n");
  }
  EXPECT_EQ(trip_bytes(), crlf(kHeader + entry("01/02/26", "Lunch", "12.50")));
}

TEST_F(CommandLine, AnAnswerThatBeginsWithADashIsAnAnswer) {
  // Starts with no entries, so the last check can name all that was written.
  store_trip("");
  // A single dash never starts an option after the command: "-fee" is a
  // description, and "-5" gets the amount step's own errors.
  const Transcript fee = run_with_arguments({"add", "trip", "01/02/26", "-fee", "5.00"});
  EXPECT_EQ(fee.exit_status, 0) << fee.errors;
  EXPECT_EQ(fee.output, entry("01/02/26", "-fee", "5.00"));
  // The amount -5 reaches the check of the amount and fails there with status 1. Had it been read
  // as an option, this would be a usage error with status 2.
  const Transcript minus = run_with_arguments({"add", "trip", "01/02/26", "Refund", "-5"});
  EXPECT_EQ(minus.exit_status, 1);
  EXPECT_TRUE(minus.errors.starts_with("inkwick: entry not written: the amount has errors:")) << minus.errors;
  // After "--" nothing is an option, so "--yes" becomes the description. The "--" itself is not
  // counted among the four arguments.
  const Transcript after_end = run_with_arguments({"add", "--", "trip", "01/03/26", "--yes", "1.00"});
  EXPECT_EQ(after_end.exit_status, 0) << after_end.errors;
  // Two entries, in the order they were added: the refused -5 left nothing between them.
  EXPECT_EQ(trip_bytes(), crlf(kHeader + entry("01/02/26", "-fee", "5.00") + entry("01/03/26", "--yes", "1.00")));
}

// ---- list --------------------------------------------------------------------

TEST_F(CommandLine, ListPrintsEveryRecordInFileOrder) {
  // Two ledgers share a name and one folder is in lower case, so the list must neither merge names
  // nor change how an address is spelled. No ledger file exists for these records, and they are
  // listed all the same.
  record({{"C:\\Ledgers\\", "trip"}, {"c:\\program files\\", "Untitled"}, {"D:\\Other\\", "trip"}});
  const Transcript t = run_with_arguments({"list"});
  EXPECT_EQ(t.output,
            "1\ttrip\tC:\\Ledgers\\trip.txt\n"
            "2\tUntitled\tc:\\program files\\Untitled.txt\n"
            "3\ttrip\tD:\\Other\\trip.txt\n");
  EXPECT_EQ(t.errors, "");
  EXPECT_EQ(t.exit_status, 0);
}

TEST_F(CommandLine, ListWithNoLedgerYetPrintsNothing) {
  // No records file has been written here. Its absence is an empty list and not a failure, so the
  // status is 0.
  const Transcript t = run_with_arguments({"list"});
  EXPECT_EQ(t.output, "");
  EXPECT_EQ(t.exit_status, 0);
}

// ---- view --------------------------------------------------------------------

TEST_F(CommandLine, ViewPrintsWhatTheMenusViewPrintsAfterItsPicker) {
  // The NA entry adds nothing to the subtotal: 12.50 + 1200.05 = 1212.55.
  store_trip(entry("01/02/26", "Lunch", "12.50") + entry("...NA...", "GAS", "NA") + entry("01/03/26", "Rent", "1200.05"));
  // 3 opens the view, 1 picks the first ledger and x leaves the menu.
  const Transcript menu = run("3\n1\nx\n");
  const std::string before = kStart + "\n\t\tView Inkwick\n\n\t(1.)  trip\n" +
                             "\nWhich inkwick would you like to view?\nPlease enter the number of the entry above: ";
  // Both ends must match before the middle is cut out. If either did not, the length below could
  // wrap round to a huge number and the cut would hold the wrong text.
  ASSERT_TRUE(menu.output.starts_with(before));
  ASSERT_TRUE(menu.output.ends_with(kMenu));
  // What is left between the picker's question and the next menu is the view itself, which the
  // command must print to the byte.
  const std::string shown = menu.output.substr(before.size(), menu.output.size() - before.size() - kMenu.size());
  ASSERT_NE(shown.find("The subtotal for this inkwick is $1212.55"), std::string::npos);

  // The same ledger by its number, its name, its name in another case and its full address. TRIP
  // is accepted because no second ledger has that name in any case.
  for (const char* ledger : {"1", "trip", "TRIP", "C:\\Ledgers\\trip.txt"}) {
    const Transcript t = run_with_arguments({"view", ledger});
    EXPECT_EQ(t.output, shown) << ledger;
    EXPECT_EQ(t.errors, "");
    EXPECT_EQ(t.exit_status, 0);
  }
}

TEST_F(CommandLine, ALedgerThatCannotBeFoundIsAFailureWithStatus1) {
  // The third ledger is on record but its file is never written, so looking up the name succeeds
  // and opening the file fails. The first two differ in case alone, which makes TRIP ambiguous.
  record({{"C:\\Ledgers\\", "trip"}, {"D:\\Other\\", "Trip"}, {"C:\\Ledgers\\", "gone"}});
  write_file(on_c(kTrip), crlf(kHeader));
  // The numbers run from 1, so 0 and 4 are both out of range with three records. An address needs
  // no record: missing.txt is refused for its absent file and not for being unknown.
  const struct {
    std::string ledger;
    std::string errors;
  } kCases[] = {
      {"4", "inkwick: there is no ledger number 4; the numbers go from 1 to 3\n"},
      {"0", "inkwick: there is no ledger number 0; the numbers go from 1 to 3\n"},
      {"holiday", "inkwick: no ledger named holiday is recorded; see inkwick list\n"},
      {"TRIP",
       "inkwick: more than one ledger is named TRIP; give its number or its full address:\n"
       "\t1\ttrip\tC:\\Ledgers\\trip.txt\n\t2\tTrip\tD:\\Other\\Trip.txt\n"},
      {"gone", "inkwick: no ledger file at C:\\Ledgers\\gone.txt\n"},
      {"C:\\Ledgers\\missing.txt", "inkwick: no ledger file at C:\\Ledgers\\missing.txt\n"},
  };
  for (const auto& c : kCases) {
    // Both commands must find a ledger in the same way, so one set of messages serves for the two.
    for (const char* command : {"view", "export"}) {
      const Transcript t = run_with_arguments({command, c.ledger});
      EXPECT_EQ(t.exit_status, 1) << command << " " << c.ledger;
      EXPECT_EQ(t.output, "") << command << " " << c.ledger;
      EXPECT_EQ(t.errors, c.errors) << command << " " << c.ledger;
    }
  }
}

// ---- add -----------------------------------------------------------------------

/// One entry given to `add` and the same entry typed into the dialogue.
struct AddCase {
  // An empty string is an answer left blank. `yes` and `confirmations` belong together: where the
  // dialogue asks about the amount and gets "y", the command needs --yes to write the same line.
  std::string date, description, amount;
  bool yes;
  std::string confirmations;  ///< the dialogue's answers to the amount step's questions
};

// "12.5" and "$.5" hold a decimal point and raise no question. "7" has none, and the amounts above
// $999 are questioned for their size, so those need a confirmation. The case with three blanks and
// the one with N/A show that an entry may lack its parts. "01/02/034" has nine characters, the
// most a date may have.
const AddCase kAddCases[] = {
    {"01/02/26", "Lunch, \"good\"", "12.5", false, ""},
    {"12/31/99", "Rent", "1200.00", true, "y\n"},
    {"03/04/05", "Bus", "7", true, "y\n"},
    {"03/04/05", "Deposit", "$.5", false, ""},
    {"", "", "", false, ""},
    {"05/06/07", "Refund", "N/A", false, ""},
    {"01/02/034", "A description of exactly 39 characters", "1234567.25", true, "y\n"},
};

TEST_F(CommandLine, AddWritesAndPrintsTheLineTheDialogueWrites) {
  for (const AddCase& c : kAddCases) {
    store_trip(entry("01/01/26", "Start", "1.00"));
    // The dialogue is run first, to get the reference line. The confirmations have to come
    // straight after the amount, because the dialogue reads its answers in order and one too many
    // or too few would shift all that follow.
    const Transcript dialogue = run("2\n1\n" + c.date + "\n" + c.description + "\n" + c.amount + "\n" +
                                    c.confirmations + "y\nn\nn\nx\n");
    ASSERT_EQ(dialogue.exit_status, 0);
    const std::string written_by_dialogue = trip_bytes();
    const std::string before = crlf(kHeader + entry("01/01/26", "Start", "1.00"));
    ASSERT_TRUE(written_by_dialogue.starts_with(before));
    // Without this, a dialogue that wrote nothing would pass for a match with a command that wrote
    // nothing.
    ASSERT_GT(written_by_dialogue.size(), before.size());

    // Back to the same starting ledger, or the command's line would land after the dialogue's and
    // the files could not be equal.
    store_trip(entry("01/01/26", "Start", "1.00"));
    std::vector<std::string> arguments = {"add", "trip", c.date, c.description, c.amount};
    if (c.yes) arguments.emplace_back("--yes");
    const Transcript t = run_with_arguments(arguments);
    EXPECT_EQ(t.exit_status, 0) << c.amount << t.errors;
    EXPECT_EQ(t.errors, "");
    EXPECT_EQ(trip_bytes(), written_by_dialogue) << c.amount;
    // What the command prints is what it added: the part of the file after the bytes that were
    // there before, apart from the line ends.
    EXPECT_EQ(crlf(t.output), written_by_dialogue.substr(before.size())) << c.amount;
  }
}

TEST_F(CommandLine, AddRefusesWhatTheDialogueWouldQuestionAndWritesNothing) {
  const std::string ledger = entry("01/01/26", "Start", "1.00");
  store_trip(ledger);
  // --yes lifts the questions about 12 and 1200.00, but not the errors in 12.345 and 1234. For
  // "1/02/26" each character is checked at its place in MM/DD/YY: 1 is a digit, "/" is no digit, 0
  // is no slash, 2 is a digit, "/" is no digit, 2 is no slash, 6 is a digit and the eighth place
  // is empty, which makes five errors. The 40 x's and "01/02/2026" are each one character over
  // their limit.
  const struct {
    std::vector<std::string> arguments;
    std::string errors;
  } kCases[] = {
      {{"add", "trip", "01/02/26", "Lunch", "12"},
       "inkwick: entry not written: the entry would be asked to confirm:\n"
       "  Alert: you did not enter a decimal.\n"
       "  Is $12.00 the correct amount? (Y/N)\n"
       "run the command again with --yes to write it\n"},
      {{"add", "trip", "01/02/26", "Rent", "1200.00"},
       "inkwick: entry not written: the entry would be asked to confirm:\n"
       "  ** Alert ** : Amount was greater than $999.\n"
       "  Is $1200.00 the correct amount? (Y/N)\n"
       "run the command again with --yes to write it\n"},
      {{"add", "trip", "1/02/26", "Lunch", "12.00"},
       "inkwick: entry not written: the date is not MM/DD/YY:\n"
       "  Error: You did not use a number\n  Error: You missed a slash.\n  Error: You did not use a number\n"
       "  Error: You missed a slash.\n  Error: You did not use a number\n"},
      {{"add", "trip", "01/02/26", "Lunch $5", "5.00"},
       "inkwick: entry not written: the description holds a '$', which would read as an amount\n"},
      {{"add", "trip", "01/02/26", "Lunch", "12.345", "--yes"},
       "inkwick: entry not written: the amount has errors:\n  Error: Decimal is in the wrong place\n"},
      {{"add", "trip", "01/02/26", "Lunch", "1234", "--yes"},
       "inkwick: entry not written: the amount has errors:\n  Error: Decimal was not found in 4+ digit entry\n"},
      {{"add", "trip", "01/02/26", "Lunch", "12a"},
       "inkwick: entry not written: the amount has errors:\n  Error: Unwanted characters.\n"},
      {{"add", "trip", "01/02/26", std::string(40, 'x'), "1.00"},
       "inkwick: entry not written: the description has more than 39 characters\n"},
      {{"add", "trip", "01/02/26", "Two\nlines", "1.00"}, "inkwick: entry not written: the description holds a line break\n"},
      {{"add", "trip", "01/02/2026", "Lunch", "1.00"}, "inkwick: entry not written: the date has more than 9 characters\n"},
      {{"add", "holiday", "01/02/26", "Lunch", "1.00"}, "inkwick: no ledger named holiday is recorded; see inkwick list\n"},
      {{"add", "C:\\Ledgers\\new.txt", "01/02/26", "Lunch", "1.00"},
       "inkwick: entry not written: no ledger file at C:\\Ledgers\\new.txt\n"},
  };
  for (const auto& c : kCases) {
    const Transcript t = run_with_arguments(c.arguments);
    EXPECT_EQ(t.exit_status, 1) << c.errors;
    EXPECT_EQ(t.output, "");
    EXPECT_EQ(t.errors, c.errors);
    // Checked after each case, so a write shows at the case that made it.
    EXPECT_EQ(trip_bytes(), crlf(kHeader + ledger)) << c.errors;
  }
  // Adding to an address without a file must not create one.
  EXPECT_FALSE(std::filesystem::exists(on_c("Ledgers/new.txt")));
}

// ---- export --------------------------------------------------------------------

/// Every odd case an export meets, with a subtotal of 15.65 in the view.
const std::string kOddEntries = entry("01/02/26", "Lunch, \"good\"", "12.50") + entry("...NA...", "GAS", "5.00") +
                                entry("13/45/99", "Bad date", "1.05") + entry("02/29/24", "Leap day", "NA") +
                                entry("12/31/68", "Last day of 68", "0.10") + entry("01/01/69", "(First) of 69", "-3.00") +
                                entry("06/07/08", "Typo", "1e99");

TEST_F(CommandLine, ExportWritesEveryEntryInEachFormat) {
  store_trip(kOddEntries);
  // CSV leaves a missing date or amount empty and keeps an impossible date as typed. The two
  // journals need a date for each entry, so GAS and "Bad date" take the 2026-01-02 of the entry
  // before them and keep their own in `inkwick-date`. Entries without an amount become comments.
  // Years 68 and 69 fall in 2068 and 1969. The empty "()" keeps "(First)" from being read as a
  // transaction code. Beancount opens its accounts on 1969-01-01, the earliest date exported.
  const struct {
    std::vector<std::string> format;
    std::string text;
  } kCases[] = {
      {{},
       "date,description,amount\r\n"
       "2026-01-02,\"Lunch, \"\"good\"\"\",12.50\r\n"
       ",GAS,5.00\r\n"
       "13/45/99,Bad date,1.05\r\n"
       "2024-02-29,Leap day,\r\n"
       "2068-12-31,Last day of 68,0.10\r\n"
       "1969-01-01,(First) of 69,-3.00\r\n"
       "2008-06-07,Typo,\r\n"},
      {{"--format", "journal"},
       "; Expenses exported by inkwick\n\n"
       "2026-01-02 Lunch, \"good\"\n    expenses:trip  $12.50\n    assets:cash\n\n"
       "2026-01-02 GAS\n    ; inkwick-date: none\n    expenses:trip  $5.00\n    assets:cash\n\n"
       "2026-01-02 Bad date\n    ; inkwick-date: 13/45/99\n    expenses:trip  $1.05\n    assets:cash\n\n"
       "; no amount: 02/29/24 Leap day NA\n\n"
       "2068-12-31 Last day of 68\n    expenses:trip  $0.10\n    assets:cash\n\n"
       "1969-01-01 () (First) of 69\n    expenses:trip  $-3.00\n    assets:cash\n\n"
       "; no amount: 06/07/08 Typo $1e99\n\n"},
      {{"--format=beancount"},
       "option \"operating_currency\" \"USD\"\n\n"
       "1969-01-01 open Expenses:Trip USD\n1969-01-01 open Assets:Cash USD\n\n"
       "2026-01-02 * \"Lunch, \\\"good\\\"\"\n  Expenses:Trip  12.50 USD\n  Assets:Cash\n\n"
       "2026-01-02 * \"GAS\"\n  inkwick-date: \"none\"\n  Expenses:Trip  5.00 USD\n  Assets:Cash\n\n"
       "2026-01-02 * \"Bad date\"\n  inkwick-date: \"13/45/99\"\n  Expenses:Trip  1.05 USD\n  Assets:Cash\n\n"
       "; no amount: 02/29/24 Leap day NA\n\n"
       "2068-12-31 * \"Last day of 68\"\n  Expenses:Trip  0.10 USD\n  Assets:Cash\n\n"
       "1969-01-01 * \"(First) of 69\"\n  Expenses:Trip  -3.00 USD\n  Assets:Cash\n\n"
       "; no amount: 06/07/08 Typo $1e99\n\n"},
  };
  for (const auto& c : kCases) {
    // The first case adds no option, so it also shows that CSV is the default. The last gives the
    // format after "=", which must work like a separate word.
    std::vector<std::string> arguments = {"export", "trip"};
    arguments.insert(arguments.end(), c.format.begin(), c.format.end());
    const Transcript t = run_with_arguments(arguments);
    EXPECT_EQ(t.exit_status, 0);
    EXPECT_EQ(t.errors, "");
    // Exported bytes are the same on both builds: "\r\n" only where the format has it.
    EXPECT_EQ(t.output, runs_windows_build() ? lf(c.text) : c.text);
  }
  // Exporting leaves the ledger as it was, odd entries included.
  EXPECT_EQ(trip_bytes(), crlf(kHeader + kOddEntries));
}

using CommandLineOnPosix = CommandLine;

TEST_F(CommandLineOnPosix, HelpSaysWhereTheDrivesAreAndWhatTheEnvironmentSets) {
  const Transcript t = run_with_arguments({"--help"});
  // The folder is the one this test runs with, so the help must work it out when it runs; a fixed
  // text would not match.
  EXPECT_NE(t.output.find("On this computer C:\\ is the folder " + (temp_ / "drives" / "c").string() + ".\n"),
            std::string::npos)
      << t.output;
  // The line break, two blanks and the blank after the name tie each variable to the start of its
  // own line, so a mention within a sentence does not count. It also keeps HOME from matching
  // inside a longer name.
  for (const char* variable : {"\n  INKWICK_DRIVES ", "\n  XDG_DATA_HOME ", "\n  HOME "}) {
    EXPECT_NE(t.output.find(variable), std::string::npos) << variable;
  }
}

}  // namespace
}  // namespace inkwick::testing
