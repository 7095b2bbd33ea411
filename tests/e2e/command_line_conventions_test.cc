// The command line as users of console tools expect it: a name in the case
// typed, an ambiguous name told in a screenful, dates as people type them,
// and a reader that stops reading.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "e2e/harness.h"
#include "support/ledger_texts.h"

namespace inkwick::testing {
namespace {

/// The program as a shell starts it: under an emulator (a cross build), a
/// script in `folder` that starts it through INKWICK_TEST_RUNNER.
std::string program_for_shells(const std::filesystem::path& folder) {
  // A variable that is set but empty counts as unset. In both cases the built program's own path
  // is returned and no script is written.
  const char* runner = std::getenv("INKWICK_TEST_RUNNER");
  if (runner == nullptr || *runner == '\0') return INKWICK_PROGRAM;
  const std::filesystem::path script = folder / "inkwick";
  // The temporary stream is closed at the end of this statement, so the whole script is on disk
  // before its mode is set and before a shell starts it. `exec` puts the runner in the place of
  // the script's shell, so the exit status a caller sees is the runner's and not one passed on by
  // sh. Both paths stand in single quotes, so neither may hold a single quote. `"$@"` hands the
  // arguments on with their blanks kept.
  std::ofstream(script) << "#!/bin/sh\nexec '" << runner << "' '" << INKWICK_PROGRAM << "' \"$@\"\n";
  // A new file has no execute bit, and without one the shell could not start the script by its
  // path.
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  return script.string();
}

// Fixture for tests that name ledgers on the command line. `record` says which ledgers exist and
// in which order, and `viewed_address` turns one `view` into a single string to compare, be it an
// address or a refusal.
class Conventions : public ProgramTest {
 protected:
  // Each pair becomes two lines, the folder and then a tab and the name. The folder must end in a
  // backslash, because the address is the folder, the name and ".txt" put together: "C:\Ledgers\"
  // and "Trip" give C:\Ledgers\Trip.txt. A ledger's number is its place in this list, counted from
  // 1. No ledger file is made here.
  void record(const std::vector<std::pair<std::string, std::string>>& folders_and_names) {
    std::string records;
    for (const auto& [folder, name] : folders_and_names) records += folder + "\n\t" + name + "\n";
    write_file(on_c("Program Files/recentLogs.txt"), crlf(records));
  }

  /// The full address `view` shows for `ledger`, or its message on failure.
  std::string viewed_address(const std::string& ledger) {
    // A failure returns the message in place of an address, so a table of cases can hold either
    // one in the same column.
    const Transcript t = run_with_arguments({"view", ledger});
    if (t.exit_status != 0) return t.errors;
    // The last label is taken, in case a ledger's own text holds the same words. The label is 15
    // characters long, and the length leaves out those and the last two characters of the output.
    // With the label at 100 in an output of 140, the address is the 23 characters from 115 to 137.
    // Without a label the whole output comes back, so that a failed comparison shows it.
    const std::size_t at = t.output.rfind("Full Address:  ");
    return at == std::string::npos ? t.output : t.output.substr(at + 15, t.output.size() - at - 17);
  }
};

// ---- names ------------------------------------------------------------------

TEST_F(Conventions, ANameInItsExactCaseIsThatLedgerAndAnyCaseCoversEveryAlphabet) {
  // Two names differ in case alone and lie in different folders, so the address tells which of
  // them was picked. The other two hold letters outside ASCII, which a fold of A to Z would leave
  // as they are.
  record({{"C:\\Ledgers\\", "Trip"},
          {"C:\\Other\\", "trip"},
          {"C:\\Ledgers\\", "Caf\xC3\xA9"},
          {"C:\\Ledgers\\", "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0"}});  // Москва
  // `view` fails on a ledger that is recorded but has no file, so each record gets one. A header
  // with no entries is enough, since the address is all that is compared.
  for (const char* ledger : {"Ledgers/Trip.txt", "Other/trip.txt", "Ledgers/Caf\xC3\xA9.txt",
                             "Ledgers/\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0.txt"}) {
    write_file(on_c(ledger), crlf(ledger_header("x")));
  }
  // An exact match wins over one in another case, so Trip and trip each find their own ledger.
  // TRIP matches neither exactly and both by case, so it is refused. É finds é, but "cafe" finds
  // nothing: case is folded, accents are not.
  const struct {
    std::string argument;
    std::string address;
  } kCases[] = {
      {"Trip", "C:\\Ledgers\\Trip.txt"},
      {"trip", "C:\\Other\\trip.txt"},
      {"TRIP",
       "inkwick: more than one ledger is named TRIP; give its number or its full address:\n"
       "\t1\tTrip\tC:\\Ledgers\\Trip.txt\n\t2\ttrip\tC:\\Other\\trip.txt\n"},
      {"CAF\xC3\x89", "C:\\Ledgers\\Caf\xC3\xA9.txt"},
      {"caf\xC3\xA9", "C:\\Ledgers\\Caf\xC3\xA9.txt"},
      {"\xD0\x9C\xD0\x9E\xD0\xA1\xD0\x9A\xD0\x92\xD0\x90", "C:\\Ledgers\\\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0.txt"},
      {"cafe", "inkwick: no ledger named cafe is recorded; see inkwick list\n"},
  };
  for (const auto& c : kCases) EXPECT_EQ(viewed_address(c.argument), c.address) << c.argument;
}

// No ledger file is written here: the refusal comes from the records alone, before a ledger would
// be opened.
TEST_F(Conventions, AnAmbiguousNameListsAScreenfulOfLedgersThenHowManyMore) {
  // Every ledger twice, so that the same ledger is listed once; then many
  // records of one name at other addresses.
  std::string records;
  // The second round repeats the addresses of the first as records 26 to 50. L1 to L20 are listed
  // by then, so their repeats must be neither listed again nor counted among the rest. Of 20,050
  // records, 40 belong to the listed addresses, which leaves the 20,010 in the last line.
  for (int round = 0; round < 2; ++round) {
    for (int i = 1; i <= 25; ++i) records += "C:\\L" + std::to_string(i) + "\\\n\ttrip\n";
  }
  // These share one address, yet each adds one to the count, because the last line counts records
  // and not addresses.
  for (int i = 0; i < 20000; ++i) records += "D:\\Far\\\n\ttrip\n";
  write_file(on_c("Program Files/recentLogs.txt"), crlf(records));

  const Transcript t = run_with_arguments({"view", "trip"});
  std::string expected = "inkwick: more than one ledger is named trip; give its number or its full address:\n";
  for (int i = 1; i <= 20; ++i) expected += "\t" + std::to_string(i) + "\ttrip\tC:\\L" + std::to_string(i) + "\\trip.txt\n";
  // L21 to L25 twice, and the 20,000 records of D:\Far.
  expected += "\t... and 20010 more records of that name at other addresses\n";
  EXPECT_EQ(t.errors, expected);
  EXPECT_EQ(t.exit_status, 1);
  EXPECT_EQ(t.output, "");
}

// ---- dates --------------------------------------------------------------------

std::string as_entry_date(const std::tm& day) {
  // The tens digit is taken modulo 10, so the result is two characters whatever the value: 7 gives
  // "07" and 26 gives "26". `std::tm` counts months from 0 and years from 1900, hence the + 1 and
  // the % 100 below: a `tm_year` of 126 becomes 26.
  const auto two_digits = [](int value) {
    return std::string{static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
  };
  return two_digits(day.tm_mon + 1) + "/" + two_digits(day.tm_mday) + "/" + two_digits(day.tm_year % 100);
}

/// Today and yesterday as MM/DD/YY by the local clock.
std::pair<std::string, std::string> today_and_yesterday() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::tm before = local;
  // On the first of a month this makes day 0, which `mktime` turns into the last day of the month
  // before, and of the year before in January. Noon keeps the result on the right day when a
  // change of summer time moves it by an hour; a time just after midnight could slip into the day
  // before.
  before.tm_mday -= 1;
  before.tm_hour = 12;
  std::mktime(&before);
  return {as_entry_date(local), as_entry_date(before)};
}

TEST_F(Conventions, AddTakesDatesAsPeopleTypeThemAndWritesThemAsTheDialogueDoes) {
  const std::string start = crlf(ledger_header("Trip"));
  record({{"C:\\Ledgers\\", "Trip"}});
  // `extra` follows the amount on the command line. The last two dates are on no calendar and are
  // written as typed, because --yes confirms them.
  const struct {
    std::vector<std::string> extra;
    std::string date;
    std::string written;  ///< empty: the date of the day the test ran
    bool yesterday;
  } kCases[] = {
      {{}, "2026-03-14", "03/14/26", false},
      {{}, "1999-12-31", "12/31/99", false},
      {{}, "today", "", false},
      {{}, "Yesterday", "", true},
      {{}, "03/14/26", "03/14/26", false},
      {{"--yes"}, "02/30/26", "02/30/26", false},
      {{"--yes"}, "13/11/26", "13/11/26", false},
  };
  for (const auto& c : kCases) {
    // Each case starts from the same bytes, so the file must end up as `start` and exactly one
    // line.
    write_file(on_c("Ledgers/Trip.txt"), start);
    // The day is read before and after the run. If midnight passes in between, the program may
    // have used either date, and both are accepted.
    const auto [today_before, yesterday_before] = today_and_yesterday();
    std::vector<std::string> arguments = {"add", "Trip", c.date, "Lunch", "12.50"};
    arguments.insert(arguments.end(), c.extra.begin(), c.extra.end());
    const Transcript t = run_with_arguments(arguments);
    const auto [today_after, yesterday_after] = today_and_yesterday();
    // A fixed date is the one element, so `dates[0]` and `dates.back()` below are the same and the
    // two comparisons become one.
    std::vector<std::string> dates = {c.written};
    if (c.written.empty()) dates = c.yesterday ? std::vector{yesterday_before, yesterday_after}
                                               : std::vector{today_before, today_after};
    EXPECT_EQ(t.exit_status, 0) << c.date << t.errors;
    const std::string written = file_bytes(on_c("Ledgers/Trip.txt"));
    const bool one_of = written == start + crlf(entry(dates[0], "Lunch", "12.50")) ||
                        written == start + crlf(entry(dates.back(), "Lunch", "12.50"));
    EXPECT_TRUE(one_of) << c.date << ": " << written;
    // The program prints with "\n" and the ledger holds "\r\n", so the output is converted before
    // it is compared with the bytes added after `start`.
    EXPECT_EQ(crlf(t.output), written.substr(start.size())) << c.date;
  }
}

TEST_F(Conventions, AddRefusesADateThatIsNoDayOfTheCalendarAndSaysWhy) {
  const std::string start = crlf(ledger_header("Trip"));
  record({{"C:\\Ledgers\\", "Trip"}});
  write_file(on_c("Ledgers/Trip.txt"), start);
  // Ends the refusals that --yes can lift. The cases that pass --yes and are still refused must
  // not offer it.
  const std::string again = "\nrun the command again with --yes to write it\n";
  // Two-digit years run from 69 for 1969 to 68 for 2068, so 2070 has no spelling in a ledger.
  // "tomorrow" is eight letters, one for each place of MM/DD/YY, and each place reports its own
  // error in order: two numbers, a slash, two numbers, a slash, two numbers.
  const struct {
    std::vector<std::string> arguments;
    std::string errors;
  } kCases[] = {
      // The dialogue's form: refused unless --yes says it is meant.
      {{"02/30/26"}, "inkwick: entry not written: the date 02/30/26 is no day of the calendar: February 2026 has 28 days" + again},
      {{"13/11/26"},
       "inkwick: entry not written: the date 13/11/26 is no day of the calendar: there is no month 13 "
       "(dates are month/day/year)" + again},
      // Any other form names no day of a ledger, with --yes or without.
      {{"2026-02-30", "--yes"},
       "inkwick: entry not written: the date 2026-02-30 is no day of the calendar: February 2026 has 28 days\n"},
      {{"2070-01-01", "--yes"},
       "inkwick: entry not written: the date 2070-01-01: only the years 1969 to 2068 can be written as MM/DD/YY\n"},
      {{"tomorrow"},
       "inkwick: entry not written: the date is not MM/DD/YY:\n"
       "  Error: You did not use a number\n  Error: You did not use a number\n  Error: You missed a slash.\n"
       "  Error: You did not use a number\n  Error: You did not use a number\n  Error: You missed a slash.\n"
       "  Error: You did not use a number\n  Error: You did not use a number\n"},
  };
  for (const auto& c : kCases) {
    // The first string of a case is the date, which goes between the name and the description. The
    // rest are options and go last.
    std::vector<std::string> arguments = {"add", "Trip", c.arguments[0], "Lunch", "12.50"};
    arguments.insert(arguments.end(), c.arguments.begin() + 1, c.arguments.end());
    const Transcript t = run_with_arguments(arguments);
    EXPECT_EQ(t.exit_status, 1) << c.arguments[0];
    EXPECT_EQ(t.errors, c.errors);
    EXPECT_EQ(t.output, "");
    EXPECT_EQ(file_bytes(on_c("Ledgers/Trip.txt")), start) << c.arguments[0];
  }
}

// ---- --json ---------------------------------------------------------------------

TEST_F(Conventions, ListAsJsonEscapesWhateverTheRecordsHold) {
  write_file(on_c("Program Files/recentLogs.txt"),
             crlf("C:\\Ledgers\\\n\tTrip \"2026\"\nC:\\Ledgers\\\n\tCaf\xE9\x1b[D\nD:\\\n\t" + std::string(5000, 'x') +
                  "\n"));
  const Transcript t = run_with_arguments({"list", "--json"});
  EXPECT_EQ(t.exit_status, 0) << t.errors;
  EXPECT_EQ(t.output,
            "[\n"
            "{\"number\":1,\"name\":\"Trip \\\"2026\\\"\",\"address\":\"C:\\\\Ledgers\\\\Trip \\\"2026\\\".txt\"},\n"
            "{\"number\":2,\"name\":\"Caf\xEF\xBF\xBD\\u001b[D\",\"address\":\"C:\\\\Ledgers\\\\Caf\xEF\xBF\xBD\\u001b[D.txt\"},\n"
            "{\"number\":3,\"name\":\"" + std::string(4095, 'x') + "\",\"address\":null}\n"
            "]\n");
  write_file(on_c("Program Files/recentLogs.txt"), "");
  // With no records the array closes on the line it opens, with no line break between the
  // brackets.
  EXPECT_EQ(run_with_arguments({"list", "--json"}).output, "[]\n");
}

TEST_F(Conventions, ViewAsJsonGivesEachEntryAndTheViewsSubtotal) {
  record({{"C:\\Ledgers\\", "Trip"}});
  // The GAS line is built by hand with its 64 characters before the amount: 8 for the date, 16
  // dots, then 40 for the description and its dots. The subtotal is 12.50 + 5.00 + 1.05 + 0.10 =
  // 18.65. Of the two entries without an amount, 1e99 counts as left out and NA does not. A date
  // that is no calendar day keeps its text and gets a null `iso_date`.
  write_file(on_c("Ledgers/Trip.txt"),
             crlf(ledger_header("Trip") + entry("01/02/26", "Lunch, \"good\"", "12.50") + "...NA..." +
                  std::string(16, '.') + "GAS" + std::string(37, '.') + "$5.00\n" + entry("13/45/99", "Bad date", "1.05") +
                  "02/29/24................Leap day................................NA\n" +
                  entry("06/07/08", "Typo", "1e99") + entry("06/07/08", "Caf\xE9", "0.10")));
  const Transcript t = run_with_arguments({"view", "Trip", "--json"});
  EXPECT_EQ(t.exit_status, 0) << t.errors;
  EXPECT_EQ(t.output,
            "{\"address\":\"C:\\\\Ledgers\\\\Trip.txt\",\"entries\":[\n"
            "{\"date\":\"01/02/26\",\"iso_date\":\"2026-01-02\",\"description\":\"Lunch, \\\"good\\\"\",\"amount\":\"12.50\",\"not_added\":null},\n"
            "{\"date\":null,\"iso_date\":null,\"description\":\"GAS\",\"amount\":\"5.00\",\"not_added\":null},\n"
            "{\"date\":\"13/45/99\",\"iso_date\":null,\"description\":\"Bad date\",\"amount\":\"1.05\",\"not_added\":null},\n"
            "{\"date\":\"02/29/24\",\"iso_date\":\"2024-02-29\",\"description\":\"Leap day\",\"amount\":null,\"not_added\":\"NA\"},\n"
            "{\"date\":\"06/07/08\",\"iso_date\":\"2008-06-07\",\"description\":\"Typo\",\"amount\":null,\"not_added\":\"$1e99\"},\n"
            "{\"date\":\"06/07/08\",\"iso_date\":\"2008-06-07\",\"description\":\"Caf\xEF\xBF\xBD\",\"amount\":\"0.10\",\"not_added\":null}\n"
            "],\"subtotal\":\"18.65\",\"left_out\":1}\n");
}

/// A random ledger line: entries as the dialogue writes them and as hands
/// change them, with every kind of byte.
std::string random_line(std::mt19937& random) {
  // The parts include good and bad dates, amounts that parse and ones that do not, a byte that is
  // invalid as UTF-8 alone, and a valid line separator (U+2028). Joined in any order, they also
  // put dates and amounts where no field begins.
  static const std::vector<std::string> kParts = {
      "01/02/26", "...NA...", "13/45/99", std::string(16, '.'), "Lunch", "\"", "\\", "\t", "\x1b", "\xE9",
      "\xC3\xA9", "\xE2\x80\xA8", "$", "$12.50", "$-3", "$1e3", "$1e99", "NA", ".", " ", "0.125", "N", "\r"};
  std::string line;
  // From 0 to 11 parts, so a line can be empty. The draws use % and not a standard distribution,
  // whose results may differ between libraries.
  const std::size_t parts = random() % 12;
  for (std::size_t i = 0; i < parts; ++i) line += kParts[random() % kParts.size()];
  return line + "\n";
}

TEST_F(Conventions, ViewAsJsonIsValidJsonAndAddsUpToTheViewsSubtotalOnRandomLedgers) {
  if (runs_foreign_program()) GTEST_SKIP() << "python3 reads the JSON on the host";
  record({{"C:\\Ledgers\\", "Trip"}});
  // A fixed seed gives the same ledgers on each run, so a failure can be repeated.
  std::mt19937 random(20261216);
  for (int round = 0; round < 15; ++round) {
    std::string ledger = ledger_header("Trip");
    const std::size_t lines = random() % 80;
    for (std::size_t i = 0; i < lines; ++i) ledger += random_line(random);
    write_file(on_c("Ledgers/Trip.txt"), crlf(ledger));
    const Transcript text = run_with_arguments({"view", "Trip"});
    const Transcript json = run_with_arguments({"view", "Trip", "--json"});
    ASSERT_EQ(json.exit_status, 0) << json.errors;
    // The subtotal from the plain view is the reference for the JSON. The label is 34 characters
    // long with its dollar sign, and the number runs from there to the end of the line: "$18.65"
    // gives "18.65".
    const std::size_t at = text.output.rfind("The subtotal for this inkwick is $");
    ASSERT_NE(at, std::string::npos);
    const std::string subtotal = text.output.substr(at + 34, text.output.find('\n', at) - at - 34);
    write_file(temp_ / "view.json", json.output);
    // Python's reader is strict: it takes only valid JSON and valid UTF-8.
    const std::string check =
        "python3 -c 'import json, decimal, sys; v = json.load(open(sys.argv[1], encoding=\"utf-8\")); "
        "print(v[\"subtotal\"], sum(decimal.Decimal(e[\"amount\"]) for e in v[\"entries\"] if e[\"amount\"]) == "
        "decimal.Decimal(v[\"subtotal\"]))' '" + (temp_ / "view.json").string() + "' 2>&1";
    // The command sends Python's errors to the same pipe. If the JSON does not load, the line read
    // below is the start of a traceback and the comparison fails with that text.
    FILE* run = ::popen(check.c_str(), "r");
    ASSERT_NE(run, nullptr);
    // Filled with zeros, so it is a valid empty string if nothing can be read.
    char said[256] = {};
    EXPECT_NE(std::fgets(said, sizeof said, run), nullptr);
    ::pclose(run);
    // Python prints the subtotal as the JSON spells it, which must match the plain view to the
    // character, and then whether the amounts add up to it. Decimals add without rounding, and
    // null amounts are skipped. A ledger without amounts sums to 0, which equals 0.00.
    EXPECT_EQ(std::string(said), subtotal + " True\n") << ledger;
  }
}

// ---- a reader that stops reading ------------------------------------------------

using ClosedPipeOnPosix = Conventions;

// The output must be far larger than a pipe can hold, or the program could finish writing before
// `head` leaves. The entries come to several megabytes and the list to more than one. All 50,000
// records share one address, so the name Trip is still not ambiguous.
TEST_F(ClosedPipeOnPosix, TheCommandEndsQuietlyWhetherSigpipeIsIgnoredOrNot) {
  record({{"C:\\Ledgers\\", "Trip"}});
  std::string entries = ledger_header("Trip");
  for (int i = 0; i < 100000; ++i) entries += entry("01/02/26", "Lunch number " + std::to_string(i), "12.50");
  write_file(on_c("Ledgers/Trip.txt"), crlf(entries));
  std::string records;
  for (int i = 0; i < 50000; ++i) records += "C:\\Ledgers\\\n\tTrip\n";
  write_file(on_c("Program Files/recentLogs.txt"), crlf(records));

  const std::string errors = (temp_ / "errors").string();
  const std::string script = (temp_ / "pipe.sh").string();
  for (const char* command : {"export Trip", "export Trip --format journal", "view Trip", "list"}) {
    // The shell says how the program, the first in the pipe, ended.
    write_file(script, std::string("\"$INKWICK\" ") + command + " 2>\"$ERRORS\" | head -c 100 >/dev/null\n" +
                           "echo \"${PIPESTATUS[0]}\"\n");
    // An ignored signal stays ignored in the programs a shell starts. The first form ignores
    // SIGPIPE and reads the script into that same shell, so a write to the closed pipe returns an
    // error. The second starts a new bash with the default action, under which the write ends the
    // program.
    for (const char* signal_set_up : {"trap '' PIPE; . ", "env --default-signal=PIPE bash "}) {
      // The assignments stand before `bash`, which puts them in its environment, where the script
      // and the program find them. It has to be bash, since a plain sh may have no PIPESTATUS.
      const std::string shell = "INKWICK='" + program_for_shells(temp_) + "' ERRORS='" + errors +
                                "' INKWICK_DRIVES='" + (temp_ / "drives").string() + "' HOME='" +
                                (temp_ / "home").string() + "' bash -c \"" + signal_set_up + script + "\"";
      FILE* run = ::popen(shell.c_str(), "r");
      ASSERT_NE(run, nullptr);
      char status[16] = {};
      EXPECT_NE(std::fgets(status, sizeof status, run), nullptr);
      ::pclose(run);
      // 141 is 128 + 13, how a shell reports an end by SIGPIPE. It is expected with the signal
      // ignored too, so a caller sees no difference.
      EXPECT_EQ(std::string(status), "141\n") << command << " with " << signal_set_up;
      // The script's redirection empties this file at each start, so what is read belongs to this
      // run alone.
      EXPECT_EQ(file_bytes(errors), "") << command << " with " << signal_set_up;
    }
  }
}

}  // namespace
}  // namespace inkwick::testing
