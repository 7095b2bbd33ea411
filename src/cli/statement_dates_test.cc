/*
 * Tests single formats first and then the choice among them. One table pairs a format and a text
 * with the date as it would be entered, a second test holds format names that must be refused, and
 * the last gives lists of dates with the formats expected to fit, in the order they are tried.
 */
#include "cli/statement_dates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace inkwick::cli {
namespace {

struct Case {
  std::string format;
  std::string text;
  std::string entered;  ///< MM/DD/YY; empty when the text is no date in that format
};

// Refusals come from the calendar as well as the spelling: 31.04.2026 has the right shape, but
// April has 30 days.
const std::vector<Case> kCases = {
    {"YYYY-MM-DD", "2026-03-14", "03/14/26"},
    {"YYYY-MM-DD", "2026-03-14 09:41:07", "03/14/26"},
    {"YYYY-MM-DD", "2026-03-14T09:41", "03/14/26"},
    {"YYYY-MM-DD", "2026-03-14x", ""},
    {"YYYY-MM-DD", "2026-3-4", "03/04/26"},
    {"YYYYMMDD", "20260314", "03/14/26"},
    {"MM/DD/YYYY", "3/14/2026", "03/14/26"},
    {"MM/DD/YYYY", "03/14/26", ""},
    {"MM/DD/YY", "03/14/26", "03/14/26"},
    {"MM/DD/YY", "03/14/2026", ""},
    {"MM/DD/YY", "12/31/99", "12/31/99"},
    {"DD/MM/YYYY", "14/03/2026", "03/14/26"},
    {"DD/MM/YYYY", "03/14/2026", ""},
    {"DD.MM.YYYY", "29.02.2024", "02/29/24"},
    {"DD.MM.YYYY", "29.02.2026", ""},
    {"DD.MM.YYYY", "31.04.2026", ""},
    {"DD.MM.YYYY", "00.04.2026", ""},
    {"DD MMM YYYY", "14 Mar 2026", "03/14/26"},
    {"DD MMM YYYY", "14 march 2026", "03/14/26"},
    {"DD MMM YYYY", "14 Sept 2026", "09/14/26"},
    {"DD MMM YYYY", "14 Mac 2026", ""},
    {"DD-MMM-YY", "05-JAN-26", "01/05/26"},
    {"MMM DD, YYYY", "Jan 5, 2026", "01/05/26"},
    {"DD.MM.YYYY", " 05.01.2026 ", "01/05/26"},
};

TEST(StatementDates, EachFormatReadsOnlyDaysOfTheCalendar) {
  for (const Case& c : kCases) {
    const std::optional<DateFormat> format = DateFormat::spelled(c.format);
    ASSERT_TRUE(format.has_value()) << c.format;
    StatementDate date;
    const bool read = format->read(c.text, date);
    // A failed read compares as the empty string, so whatever is left in `date` then does not
    // matter.
    EXPECT_EQ(read ? date.as_entered() : "", c.entered) << c.format << " " << c.text;
  }
}

TEST(StatementDates, AFormatNeedsAYearAMonthAndADay) {
  // The last name has the right number of parts but two days and no month, so each kind must be
  // counted by itself.
  for (const char* name : {"MM/DD", "YYYY-MM", "DD.MM.YYYY.YY", "", "DD/DD/YYYY"}) {
    EXPECT_FALSE(DateFormat::spelled(name).has_value()) << name;
  }
}

struct Detection {
  std::vector<std::string_view> dates;
  std::vector<std::string> fitting;
};

TEST(StatementDates, TheFormatThatReadsEveryDateIsFound) {
  // A 13 in either place rules out one order, while 03/04/2026 leaves both open with different
  // days, so both are expected. In the last two lists each date can be read, but no one format
  // reads both.
  const std::vector<Detection> cases = {
      {{"01/02/2026", "01/13/2026"}, {"MM/DD/YYYY"}},
      {{"01/02/2026", "13/01/2026"}, {"DD/MM/YYYY"}},
      {{"01/02/2026", "03/04/2026"}, {"MM/DD/YYYY", "DD/MM/YYYY"}},
      // Days and months alike read the same either way: nothing to ask.
      {{"01/01/2026", "02/02/2026"}, {"MM/DD/YYYY"}},
      {{"14.03.2026", "15.03.26"}, {}},
      {{"2026-03-14", "14 Mar 2026"}, {}},
  };
  for (const Detection& c : cases) {
    std::vector<std::string> fitting;
    for (const DateFormat* format : find_date_formats(c.dates).fitting) fitting.push_back(format->name());
    // front() and back() need at least one date in each list.
    EXPECT_EQ(fitting, c.fitting) << c.dates.front() << " " << c.dates.back();
  }
}

}  // namespace
}  // namespace inkwick::cli
