// `inkwick report`, run as the real program on a temporary drives folder.
#include <cstdint>
#include <cstdlib>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "e2e/harness.h"
#include "support/ledger_texts.h"

namespace inkwick::testing {
namespace {

// Each test lays out ledgers and a recent-logs file on the temporary C: drive, runs the program
// with a `report` command line, and compares exit status, standard output and standard error. Two
// fixed ledgers serve the exact-text, HTML and error tests, so their expected figures can be
// worked out by hand. The last test instead writes random ledgers and holds the sum of the CSV
// groups against the subtotal that `view` prints. Expected text with CRLF line ends is adjusted
// first when INKWICK_TEST_PROGRAM names a program.
bool runs_windows_build() {
  const char* program = std::getenv("INKWICK_TEST_PROGRAM");
  return program != nullptr && *program != '\0';
}

// Only a "\r" directly before a "\n" goes. After the erase, `at` stands on the "\n", so the search
// resumes there and a lone "\r" is kept.
std::string lf(std::string text) {
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) text.erase(at, 1);
  return text;
}

// Seven entries that add up to 12.50 + 7.25 + 3.40 + 1200.00 - 20.00 = 1203.15. "1e99" and "NA"
// add nothing to that total, yet both are counted as entries; only "1e99" is reported as left out.
// A change here alters nearly every figure expected below.
const std::string kTripEntries = entry("01/05/26", "Market", "12.50") + entry("01/20/26", "market", "7.25") +
                                 entry("...NA...", "Coffee", "3.40") + entry("02/01/26", "Rent", "1200.00") +
                                 entry("02/02/26", "Refund", "-20.00") + entry("02/03/26", "Typo", "1e99") +
                                 entry("02/04/26", "Market", "NA");
// The comma and quotes in the first description make CSV quote the field and HTML escape it.
const std::string kCarEntries = entry("03/01/26", "Fuel, \"diesel\"", "40.00") + entry("01/06/26", "Market", "2.00");

class Report : public ProgramTest {
 protected:
  void SetUp() override {
    // The expected table depends on this width: 27 columns come before the bars, so the longest
    // bar, 32 marks for 1180.00, ends in column 59.
    ProgramTest::SetUp();
    // The table's width, for the runs of this test.
    ::setenv("COLUMNS", "60", 1);
  }
  // The environment belongs to the whole test process, so a width left set would reach the tests
  // that run after this one.
  void TearDown() override {
    ::unsetenv("COLUMNS");
    ProgramTest::TearDown();
  }

  /// Trip (recorded twice) and Car, as C:\Ledgers\NAME.txt.
  void store_ledgers() {
    // The third record is the first one again in other letter case. The reports must still read
    // trip once: 7 entries, not 14.
    write_file(on_c("Program Files/recentLogs.txt"),
               crlf("C:\\Ledgers\\\n\ttrip\nc:\\ledgers\\\n\tcar\nC:\\LEDGERS\\\n\tTRIP\n"));
    write_file(on_c("Ledgers/trip.txt"), crlf(ledger_header("trip") + kTripEntries));
    write_file(on_c("Ledgers/car.txt"), crlf(ledger_header("car") + kCarEntries));
  }

  /// Output as the program writes it where its format has line ends of its own.
  static std::string as_written(const std::string& text) { return runs_windows_build() ? lf(text) : text; }
};

TEST_F(Report, WritesEachGroupingInEachFormat) {
  store_ledgers();
  const std::string kLeftOut = "Not in these totals: 1 amount that is too large or has too many decimal places.";
  // Month 2026-01 joins both ledgers: 12.50 + 7.25 + 2.00 = 21.75. In the third case "1" is trip's
  // number in the list, so trip is asked for twice and counted once. The JSON case shows that both
  // end dates are included: 7.25 on 01/20, and 1200.00 - 20.00 up to 02/03. The note on left-out
  // amounts goes to standard error for CSV, which keeps the data clean, but into the output itself
  // for the table and JSON.
  const struct {
    std::vector<std::string> arguments;
    std::string output;
    std::string errors;
  } kCases[] = {
      {{"report"},
       "month    entries    total\n"
       "2026-01        3    21.75  #\n"
       "2026-02        4  1180.00  ################################\n"
       "2026-03        1    40.00  #\n"
       "no date        1     3.40  #\n"
       "total          9  1245.15\n"
       "\n" + kLeftOut + "\n",
       ""},
      {{"report", "--by", "ledger", "--format", "csv"},
       as_written("ledger,entries,total\r\ntrip,7,1203.15\r\ncar,2,42.00\r\n"),
       kLeftOut + "\n"},
      {{"report", "car", "trip", "1", "--by=year", "--format", "csv"},
       as_written("year,entries,total\r\n2026,8,1241.75\r\n,1,3.40\r\n"),
       kLeftOut + "\n"},
      {{"report", "C:\\Ledgers\\car.txt", "--by", "description", "--format", "csv"},
       as_written("description,entries,total\r\n\"Fuel, \"\"diesel\"\"\",1,40.00\r\nMarket,1,2.00\r\n"), ""},
      {{"report", "--from", "01/20/26", "--to", "2026-02-03", "--format", "json"},
       "{\n  \"by\": \"month\",\n  \"from\": \"2026-01-20\",\n  \"to\": \"2026-02-03\",\n  \"groups\": [\n"
       "    {\"month\": \"2026-01\", \"entries\": 1, \"total\": \"7.25\"},\n"
       "    {\"month\": \"2026-02\", \"entries\": 3, \"total\": \"1180.00\"}\n  ],\n"
       "  \"entries\": 4,\n  \"total\": \"1187.25\",\n  \"left_out_amounts\": 1,\n  \"undated_left_out\": 1,\n"
       "  \"notes\": [\"" + kLeftOut + "\", \"Left out by the dates asked for: 1 entry without a date.\"]\n}\n",
       ""},
  };
  for (const auto& c : kCases) {
    const Transcript t = run_with_arguments(c.arguments);
    EXPECT_EQ(t.exit_status, 0) << c.arguments.front();
    EXPECT_EQ(t.output, c.output);
    EXPECT_EQ(t.errors, c.errors);
  }
}

TEST_F(Report, HtmlIsAPageOfItsOwnWithABarPerGroup) {
  store_ledgers();
  const Transcript t = run_with_arguments({"report", "--by", "description", "--format", "html"});
  EXPECT_EQ(t.exit_status, 0);
  EXPECT_TRUE(t.output.starts_with("<!DOCTYPE html>\n")) << t.output;
  EXPECT_TRUE(t.output.ends_with("</html>\n"));
  std::size_t rects = 0;
  for (std::size_t at = t.output.find("<rect"); at != std::string::npos; at = t.output.find("<rect", at + 1)) ++rects;
  // "Market" and "market" fall into one group, while Typo, without a usable amount, and Refund,
  // with a negative total, still get a bar each.
  EXPECT_EQ(rects, 6u);  // Rent, Fuel, Market, Coffee, Typo, Refund
  EXPECT_NE(t.output.find("<td>Fuel, &quot;diesel&quot;</td>"), std::string::npos);
}

TEST_F(Report, BadInputGetsAOneLineReason) {
  store_ledgers();
  // Replaces the records just stored, so that a plain `report` meets a ledger whose file does not
  // exist.
  write_file(on_c("Program Files/recentLogs.txt"), crlf("C:\\Ledgers\\\n\ttrip\nC:\\Ledgers\\\n\tgone\n"));
  const struct {
    std::vector<std::string> arguments;
    int status;
    std::string errors;  ///< the first line of standard error
  } kCases[] = {
      {{"report", "--by", "week"}, 2, ""},
      {{"report", "--format", "xml"}, 2, ""},
      {{"report", "--from", "02/30/26"}, 2, "inkwick: --from 02/30/26 is not a date: give MM/DD/YY or YYYY-MM-DD\n"},
      {{"report", "--to", "2026-1-5"}, 2, "inkwick: --to 2026-1-5 is not a date: give MM/DD/YY or YYYY-MM-DD\n"},
      {{"report", "holiday"}, 1, "inkwick: no ledger named holiday is recorded; see inkwick list\n"},
      {{"report"}, 1, "inkwick: no ledger file at C:\\Ledgers\\gone.txt\n"},
      {{"report", "trip", "C:\\Ledgers\\folder"}, 1, "inkwick: cannot read C:\\Ledgers\\folder: "},
  };
  // A folder standing where a ledger is asked for exists but cannot be read as a file. The
  // expected text stops after the colon, leaving the reason that follows unchecked.
  make_folder_on_c("Ledgers/folder");
  for (const auto& c : kCases) {
    const Transcript t = run_with_arguments(c.arguments);
    EXPECT_EQ(t.exit_status, c.status) << c.arguments[1];
    EXPECT_EQ(t.output, "") << c.arguments[1];
    EXPECT_TRUE(t.errors.starts_with(c.errors)) << t.errors;
    if (c.status == 1) {
      EXPECT_EQ(t.errors.find('\n'), t.errors.size() - 1) << t.errors;  // one line
    }
  }
}

/// An exact decimal in thousandths.
std::int64_t thousandths(const std::string& text) {
  // "-20.00" gives whole "20" and fraction "000", hence -20000. Without a point, `point` is npos
  // and the count runs past the end, so `whole` takes all the digits. The sign is applied last so
  // that it covers the fraction too: "-0.5" is -500. Decimals past the third are cut off.
  const std::size_t point = text.find('.');
  const bool negative = text.starts_with('-');
  const std::string whole = text.substr(negative ? 1 : 0, point - (negative ? 1 : 0));
  std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
  fraction.resize(3, '0');
  const std::int64_t value = std::stoll(whole.empty() ? "0" : whole) * 1000 + std::stoll(fraction);
  return negative ? -value : value;
}

TEST_F(Report, CsvGroupsAddUpToTheViewsSubtotalOnRandomLedgers) {
  // Undated and impossible dates are included because their amounts must still land in some group
  // for the sums to agree.
  const char* const kDates[] = {"01/05/26", "12/31/99", "02/29/24", "...NA...", "13/45/99", "06/15/70"};
  const char* const kDescriptions[] = {"Market", "MARKET", "Rent", "Caf\xc3\xa9", "a, \"b\""};
  // "0.125" is why the sums are kept in thousandths.
  const char* const kAmounts[] = {"12.50", "0.01", "NA", "-3.00", "1e2", "1e99", "0.125", "7", "123456.78", "1.5$2.25"};
  std::mt19937 random(2026);
  const auto pick = [&random](const auto& table) { return std::string(table[random() % std::size(table)]); };
  for (int round = 0; round < 4; ++round) {
    std::string text = ledger_header("random");
    // The seed is fixed, but the order in which these three arguments are evaluated is up to the
    // compiler, so another compiler may build different ledgers.
    for (int i = 0; i < 200; ++i) text += entry(pick(kDates), pick(kDescriptions), pick(kAmounts));
    write_file(on_c("Program Files/recentLogs.txt"), crlf("C:\\Ledgers\\\n\trandom\n"));
    write_file(on_c("Ledgers/random.txt"), crlf(text));
    const Transcript view = run_with_arguments({"view", "random"});
    std::smatch subtotal;
    ASSERT_TRUE(std::regex_search(view.output, subtotal, std::regex(R"(subtotal for this inkwick is \$(-?[0-9.]+))")));
    for (const char* by : {"month", "year", "description", "ledger"}) {
      const Transcript t = run_with_arguments({"report", "--by", by, "--format", "csv"});
      ASSERT_EQ(t.exit_status, 0) << t.errors;
      std::int64_t sum = 0;
      std::size_t rows = 0;
      // Matches the last two columns up to the line end, so commas inside a quoted description do
      // no harm, and the heading, having no digits there, is passed over.
      const std::regex row(R"(,[0-9]+,(-?[0-9]+\.[0-9]+)\r?\n)");
      for (auto it = std::sregex_iterator(t.output.begin(), t.output.end(), row); it != std::sregex_iterator(); ++it) {
        sum += thousandths((*it)[1].str());
        ++rows;
      }
      EXPECT_GT(rows, 0u);
      // Compared as integers, since the view may drop trailing zeros ("4.5") where the CSV writes
      // "4.50", and adding doubles could round.
      EXPECT_EQ(sum, thousandths(subtotal[1].str())) << by << "\n" << t.output;
    }
  }
}

}  // namespace
}  // namespace inkwick::testing
