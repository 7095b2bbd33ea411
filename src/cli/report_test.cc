/*
 * Checks reports from end to end: ledger texts go in pieces through the entry reader into a tally,
 * and the finished report is compared as CSV, text, JSON and HTML with results worked out by hand.
 * kTrip and kCar serve several tests, so a change to one of their entries changes expected numbers
 * in many places. The random test takes its expected sums from the amount scanner instead, which
 * reads the same texts by another path. Date reading and decimal sums are also tested on their
 * own.
 */
#include "cli/report.h"

#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>
#include <vector>

#include "amounts/amount_scan.h"
#include "amounts/subtotal.h"
#include "cli/report_formats.h"
#include "support/ledger_texts.h"
#include "text/utf8.h"

namespace inkwick::cli {
namespace {

using testing::entry;

// kTrip and kCar are built from this one while the program starts, so it must stay above them:
// constants in one file are initialised in the order they are written.
const std::string kHeading = testing::ledger_header("Trip");

/// The report of ledgers (name, text), each read in pieces of `piece_size`.
Report report_of(const std::vector<std::pair<std::string, std::string>>& ledgers, ReportGrouping grouping,
                 ReportRange range = {}, std::size_t piece_size = 7) {
  ReportTally tally(grouping, range);
  for (const auto& [name, text] : ledgers) {
    tally.begin_ledger(name);
    storage::LedgerEntryReader reader([&tally](const storage::LedgerEntry& e) { tally.take(e); });
    // At the default of 7 characters a piece is shorter than a date such as 01/05/26, so the
    // reader has to carry unfinished fields from one call to the next. The last piece may be
    // shorter, as substr stops at the end of the text. With a piece size of 0 the loop would not
    // end.
    for (std::size_t at = 0; at < text.size(); at += piece_size) reader.read(std::string_view(text).substr(at, piece_size));
    reader.finish();
  }
  return std::move(tally).report();
}

/// The view's subtotal of a ledger's text.
amounts::Subtotal view_subtotal(std::string_view text) {
  amounts::Subtotal subtotal;
  amounts::AmountScanner scanner(amounts::AmountAdder{subtotal});
  scanner.scan(text);
  scanner.finish();
  return subtotal;
}

// The entries cover three spellings of one description, a missing date, an impossible date that
// counts as missing, the amount NA that counts as an entry of 0.00, a negative amount, and 1e99,
// which is left out of the sum though its entry is counted. They come to 12.50 + 7.25 + 3.40 +
// 1200.00 + 1.05 - 20.00 = 1204.20.
const std::string kTrip = kHeading + entry("01/05/26", "Market", "12.50") + entry("01/20/26", "market ", "7.25") +
                          entry("...NA...", "Coffee", "3.40") + entry("02/01/26", "Rent", "1200.00") +
                          entry("12/31/25", "MARKET", "NA") + entry("13/45/99", "Bad date", "1.05") +
                          entry("02/02/26", "Refund", "-20.00") + entry("02/03/26", "Typo", "1e99");
// The Market entry shares its month and its description with entries of kTrip, so groups must join
// across ledgers: 12.50 + 7.25 + 2.00 = 21.75.
const std::string kCar = kHeading + entry("03/01/26", "Fuel", "40.00") + entry("01/06/26", "Market", "2.00");

// Months and years ascend, with the undated group, whose label is empty, at the end; descriptions
// descend by total, so the refund comes last. February 2026 is 1200.00 - 20.00 with the 1e99
// counted but not added: 3 entries, 1180.00.
TEST(Report, GroupsInTheirOrderWithExactTotals) {
  const struct {
    ReportGrouping grouping;
    std::string csv;
  } kCases[] = {
      {ReportGrouping::month,
       "month,entries,total\r\n2025-12,1,0.00\r\n2026-01,3,21.75\r\n2026-02,3,1180.00\r\n2026-03,1,40.00\r\n"
       ",2,4.45\r\n"},
      {ReportGrouping::year, "year,entries,total\r\n2025,1,0.00\r\n2026,7,1241.75\r\n,2,4.45\r\n"},
      // Letter case and the fill apart, "Market" is one description, named as first written.
      {ReportGrouping::description,
       "description,entries,total\r\nRent,1,1200.00\r\nFuel,1,40.00\r\nMarket,4,21.75\r\nCoffee,1,3.40\r\n"
       "Bad date,1,1.05\r\nTypo,1,0.00\r\nRefund,1,-20.00\r\n"},
      {ReportGrouping::ledger, "ledger,entries,total\r\nTrip,8,1204.20\r\nCar,2,42.00\r\n"},
  };
  for (const auto& c : kCases) {
    const Report report = report_of({{"Trip", kTrip}, {"Car", kCar}}, c.grouping);
    EXPECT_EQ(report_as_csv(report), c.csv);
    EXPECT_EQ(total_text(report.total), "1246.20");
    EXPECT_EQ(report.entries, 10u);
    EXPECT_EQ(report.left_out_amounts, 1u);  // the "$1e99"
    EXPECT_EQ(report_notes(report),
              std::vector<std::string>{"Not in these totals: 1 amount that is too large or has too many decimal places."});
  }
}

// Both ends of a range belong to it: 01/20/26 to 2026-02-02 keeps the 7.25 of its first day and
// the -20.00 of its last, but not the entry of 02/03/26. A range that no entry falls in gives the
// header line alone, and the two undated entries still count as left out.
TEST(Report, ARangeKeepsItsDaysAndLeavesOutUndatedEntries) {
  const struct {
    const char* from;
    const char* to;
    const char* csv;
  } kCases[] = {
      {"01/20/26", "2026-02-02", "month,entries,total\r\n2026-01,1,7.25\r\n2026-02,2,1180.00\r\n"},
      {"2026-02-03", nullptr, "month,entries,total\r\n2026-02,1,0.00\r\n2026-03,1,40.00\r\n"},
      {nullptr, "12/31/25", "month,entries,total\r\n2025-12,1,0.00\r\n"},
      {"2027-01-01", nullptr, "month,entries,total\r\n"},
  };
  for (const auto& c : kCases) {
    ReportRange range;
    storage::CalendarDate date;
    if (c.from != nullptr) {
      ASSERT_TRUE(read_report_date(c.from, date)) << c.from;
      range.from = date;
    }
    if (c.to != nullptr) {
      ASSERT_TRUE(read_report_date(c.to, date)) << c.to;
      range.to = date;
    }
    const Report report = report_of({{"Trip", kTrip}, {"Car", kCar}}, ReportGrouping::month, range);
    EXPECT_EQ(report_as_csv(report), c.csv);
    EXPECT_EQ(report.undated_left_out, 2u);
    // The undated note is looked for at the end because from 2026-02-03 on the 1e99 is in range
    // and puts its own note first.
    EXPECT_EQ(report_notes(report).back(), "Left out by the dates asked for: 2 entries without a date.");
  }
}

// A year of two digits comes out as 20YY here, months and days need both digits, and the day must
// exist: 2024-02-29 does, 1900-02-29 does not, as 1900 was no leap year.
TEST(ReadReportDate, TakesEitherFormOfACalendarDay) {
  const struct {
    const char* text;
    bool is_date;
    int year, month, day;
  } kCases[] = {
      {"03/14/26", true, 2026, 3, 14}, {"2026-03-14", true, 2026, 3, 14}, {"2024-02-29", true, 2024, 2, 29},
      {"1900-02-29", false, 0, 0, 0},  {"2026-3-14", false, 0, 0, 0},    {"2026-13-01", false, 0, 0, 0},
      {"2026/03/14", false, 0, 0, 0},  {"0000-01-01", false, 0, 0, 0},   {"26-03-14", false, 0, 0, 0},
      {"yesterday", false, 0, 0, 0},   {"", false, 0, 0, 0},             {"2026-03-1x", false, 0, 0, 0},
  };
  for (const auto& c : kCases) {
    storage::CalendarDate date;
    ASSERT_EQ(read_report_date(c.text, date), c.is_date) << c.text;
    if (c.is_date) {
      EXPECT_EQ(iso_date_text(date), std::string(c.text).size() == 10 ? c.text : "2026-03-14");
    }
  }
}

// The first number less the second is 10 to the power of 30 with 0.003 over, and 0.5 more gives
// .503. A double holds about 16 digits and would lose these decimals, so the sum has to be kept
// exactly.
TEST(AddExactDecimal, AddsSumsLongerThanAnyOneAmount) {
  const std::string thirty_nines(30, '9');
  amounts::Subtotal sum;
  // Two amounts of 30 digits on one line make a line sum of 31.
  add_exact_decimal(sum, "1" + std::string(29, '9') + "8.123");
  add_exact_decimal(sum, "-" + std::string(29, '9') + "8.120");
  add_exact_decimal(sum, "0.5");
  EXPECT_EQ(sum.text(), "1" + std::string(30, '0') + ".503");
  EXPECT_EQ(sum.left_out(), 0u);
  EXPECT_LT(compare_decimals("-3.25", "-3.2"), 0);
  EXPECT_GT(compare_decimals("100", "99.99"), 0);
  EXPECT_EQ(compare_decimals("0", "-0"), 0);
  EXPECT_GT(compare_decimals("0.001", "-1000"), 0);
}

/// A random line as the dialogue writes it, or as a hand might change it.
std::string random_line(std::mt19937& random) {
  // The tables mix plain values with awkward ones: dates that count as missing, one description in
  // two letter cases, a comma and quotes that CSV has to quote, an amount too large to add, and a
  // second dollar sign on the line.
  static const char* const kDates[] = {"01/05/26", "01/31/26", "02/01/26", "12/31/99", "...NA...", "13/45/99", "06/15/70"};
  static const char* const kDescriptions[] = {"Market", "market", "Rent", " Fuel ", "Caf\xc3\xa9", "a, \"b\""};
  static const char* const kAmounts[] = {"12.50", "0.01", "NA", "-3.00", "1e2", "1e99", "9999999999999999.99",
                                         "0.000000001", "7", "1.5$2.25", "5e-40", "$"};
  const auto pick = [&random](const auto& table) { return table[random() % std::size(table)]; };
  return entry(pick(kDates), pick(kDescriptions), pick(kAmounts));
}

TEST(Report, GroupsAddUpToTheViewsSubtotalsOnRandomLedgers) {
  std::mt19937 random(21);
  for (int round = 0; round < 40; ++round) {
    std::vector<std::pair<std::string, std::string>> ledgers;
    amounts::Subtotal views;  // the views' subtotals added up
    std::size_t left_out = 0;
    for (int l = 0; l < 3; ++l) {
      std::string text = kHeading;
      const auto lines = random() % 60;
      for (std::size_t i = 0; i < lines; ++i) text += random_line(random);
      const amounts::Subtotal view = view_subtotal(text);
      add_exact_decimal(views, view.text());
      left_out += view.left_out();
      ledgers.emplace_back("L" + std::to_string(l), text);
    }
    for (const ReportGrouping grouping :
         {ReportGrouping::month, ReportGrouping::year, ReportGrouping::description, ReportGrouping::ledger}) {
      // The piece size is drawn anew, from 1 to 100 characters, since where the text is cut must
      // not change the sums.
      const Report report = report_of(ledgers, grouping, {}, 1 + random() % 100);
      amounts::Subtotal groups;
      std::size_t entries = 0;
      // The CSV's rows, read back, add up to the views' subtotals.
      const std::string csv = report_as_csv(report);
      // The pattern takes the last two fields of a row, up to the line end, so commas and quotes
      // inside a label do not matter. The header line has no digits there and is passed over.
      const std::regex row(R"(,(\d+),(-?\d+\.\d\d+)\r\n)");
      for (auto it = std::sregex_iterator(csv.begin(), csv.end(), row); it != std::sregex_iterator(); ++it) {
        entries += std::stoul((*it)[1].str());
        add_exact_decimal(groups, (*it)[2].str());
      }
      EXPECT_EQ(groups.text(), views.text()) << csv;
      EXPECT_EQ(total_text(report.total), total_text(views));
      EXPECT_EQ(entries, report.entries);
      EXPECT_EQ(report.left_out_amounts, left_out);
    }
  }
}

// ---- formats -------------------------------------------------------------------

TEST(ReportAsText, FitsTheWidthWithBarsProportionalToTheTotals) {
  // A total above zero gets at least one '#': 4.45 beside 1180.00 would come to far less than a
  // character and still shows one, while 0.00 shows none.
  const Report report = report_of({{"Trip", kTrip}, {"Car", kCar}}, ReportGrouping::month);
  EXPECT_EQ(report_as_text(report, 60),
            "month    entries    total\n"
            "2025-12        1     0.00\n"
            "2026-01        3    21.75  #\n"
            "2026-02        3  1180.00  ################################\n"
            "2026-03        1    40.00  #\n"
            "no date        2     4.45  #\n"
            "total         10  1246.20\n"
            "\nNot in these totals: 1 amount that is too large or has too many decimal places.\n");
  // Long descriptions are cut to leave room for the bars; no line reaches the last column.
  const std::string long_name(70, 'x');
  const Report by_description =
      report_of({{"Trip", kHeading + entry("01/05/26", long_name, "12.50") + entry("01/05/26", "Refund", "-6.25")}},
                ReportGrouping::description);
  for (const std::size_t columns : {20u, 40u, 80u, 200u}) {
    const std::string text = report_as_text(by_description, columns);
    std::size_t longest = 0;
    // Walks the text line by line and counts on a line end after the last one: without it find()
    // would give npos, npos + 1 is 0, and the loop would start over.
    for (std::size_t start = 0, end = 0; start < text.size(); start = end + 1) {
      end = text.find('\n', start);
      longest = std::max(longest, text::character_count(text.substr(start, end - start)));
    }
    // The table stops shrinking at a least width, so at 20 columns a line may still be up to 38
    // characters long.
    EXPECT_LT(longest, std::max<std::size_t>(columns, 39)) << text;
    if (columns >= 40) {
      EXPECT_NE(text.find("-6.25  -"), std::string::npos) << text;  // a negative total's bar
    }
  }
  const std::string wide = report_as_text(by_description, 200);
  const auto bar = [&wide](const std::string& total) {
    const std::size_t at = wide.find(total + "  ");
    return wide.substr(at + total.size() + 2, wide.find('\n', at) - at - total.size() - 2);
  };
  // 12.50 is twice 6.25, so its bar is twice as long; one character of difference is allowed for
  // rounding to whole ones.
  EXPECT_LE(std::abs(static_cast<long>(bar("12.50").size()) - 2 * static_cast<long>(bar("-6.25").size())), 1);
}

TEST(ReportAsJson, GivesExactDecimalStrings) {
  ReportRange range;
  // The 1e99 of February falls after this end, which is why left_out_amounts is 0 below. January
  // keeps 12.50 + 7.25 = 19.75.
  range.to = storage::CalendarDate{2026, 1, 31};
  const Report report = report_of({{"Trip", kTrip}}, ReportGrouping::month, range);
  EXPECT_EQ(report_as_json(report),
            "{\n  \"by\": \"month\",\n  \"from\": null,\n  \"to\": \"2026-01-31\",\n  \"groups\": [\n"
            "    {\"month\": \"2025-12\", \"entries\": 1, \"total\": \"0.00\"},\n"
            "    {\"month\": \"2026-01\", \"entries\": 2, \"total\": \"19.75\"}\n  ],\n"
            "  \"entries\": 3,\n  \"total\": \"19.75\",\n  \"left_out_amounts\": 0,\n  \"undated_left_out\": 2,\n"
            "  \"notes\": [\"Left out by the dates asked for: 2 entries without a date.\"]\n}\n");
  const Report quoted = report_of({{"Trip", kHeading + entry("01/05/26", "Say \"hi\"\\", "1.00")}},
                                  ReportGrouping::description);
  EXPECT_NE(report_as_json(quoted).find("{\"description\": \"Say \\\"hi\\\"\\\\\", "), std::string::npos);
}

TEST(ReportAsHtml, DrawsOneBarPerGroupWithHeightsProportionalToTheTotals) {
  const Report report = report_of(
      {{"Trip", kTrip + entry("04/01/26", "<b>&", "9.99")}, {"Car", kCar}}, ReportGrouping::description);
  const std::string page = report_as_html(report);
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>"));
  EXPECT_TRUE(page.ends_with("</html>\n"));
  // Nothing is fetched and nothing runs.
  for (const char* outside : {"<script", "src=", "href=", "url(", "@import"}) {
    EXPECT_EQ(page.find(outside), std::string::npos) << outside;
  }
  EXPECT_EQ(page.find("<b>&"), std::string::npos);
  EXPECT_NE(page.find("&lt;b&gt;&amp;"), std::string::npos);

  const std::regex rect(R"re(<rect class="bar( below)?( undated)?" x="[\d.]+" y="[\d.]+" width="[\d.]+" height="([\d.]+)"/>)re");
  std::vector<double> heights;
  for (auto it = std::sregex_iterator(page.begin(), page.end(), rect); it != std::sregex_iterator(); ++it) {
    heights.push_back(std::stod((*it)[3].str()));
  }
  std::size_t rects = 0;
  for (std::size_t at = page.find("<rect"); at != std::string::npos; at = page.find("<rect", at + 1)) ++rects;
  ASSERT_EQ(rects, report.groups.size());
  ASSERT_EQ(heights.size(), report.groups.size());
  // Groups by description come largest first, so the first bar is the measure for the others.
  // Comparing ratios leaves the chart free to change its scale. Refund is measured without its
  // sign: 20.00 / 1200.00, about 0.017.
  const double largest = std::stod(total_text(report.groups.front().total));
  for (std::size_t i = 0; i < heights.size(); ++i) {
    const double total = std::abs(std::stod(total_text(report.groups[i].total)));
    EXPECT_NEAR(heights[i] / heights.front(), total / largest, 0.01) << report.groups[i].label;
  }
  // The table: a row per group and the total.
  std::size_t rows = 0;
  for (std::size_t at = page.find("<tr>"); at != std::string::npos; at = page.find("<tr>", at + 1)) ++rows;
  EXPECT_EQ(rows, report.groups.size() + 2);
  EXPECT_NE(page.find("<td>total</td><td class=\"number\">11</td><td class=\"number\">1256.19</td>"), std::string::npos);
}

}  // namespace
}  // namespace inkwick::cli
