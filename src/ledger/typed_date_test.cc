/*
 * Feeds tables of typed texts to typed_date and compares the fields of what comes back. The tables
 * follow the three ways a text can end: rewritten as MM/DD/YY, refused with an empty answer, or
 * handed on as typed, with a doubt where it names no day. Each row is read by itself and nothing
 * carries over from one to the next.
 */
#include "ledger/typed_date.h"

#include <gtest/gtest.h>

#include <string>

namespace inkwick::ledger {
namespace {

// A fixed day in place of the clock, so the expected answers hold whenever the tests run. Rows
// that need the edge of a month or year bring their own day.
constexpr platform::CalendarDay kMidMarch{2026, 3, 14};

// The "yesterday" rows step back over a month or year end. From March 1 the answer is February 29
// in 2024 and 2000 but February 28 in 2100, since a century year is a leap year only when 400
// divides it. That row also shows that the limit of 2068 binds typed years, not `today`: 2100 is
// still written as 00.
TEST(TypedDate, TodayYesterdayAndIsoDatesBecomeTheDialoguesForm) {
  const struct {
    const char* typed;
    platform::CalendarDay today;
    const char* answer;
  } kCases[] = {
      {"today", kMidMarch, "03/14/26"},
      {"TODAY", kMidMarch, "03/14/26"},
      {"yesterday", kMidMarch, "03/13/26"},
      {"Yesterday", {2026, 1, 1}, "12/31/25"},
      {"yesterday", {2024, 3, 1}, "02/29/24"},
      {"yesterday", {2100, 3, 1}, "02/28/00"},
      {"yesterday", {2000, 3, 1}, "02/29/00"},
      {"yesterday", {2026, 5, 1}, "04/30/26"},
      {"today", {2007, 9, 5}, "09/05/07"},
      {"2026-12-31", kMidMarch, "12/31/26"},
      {"1969-01-01", kMidMarch, "01/01/69"},
      {"2068-12-31", kMidMarch, "12/31/68"},
      {"2024-02-29", kMidMarch, "02/29/24"},
  };
  for (const auto& c : kCases) {
    const TypedDate date = typed_date(c.typed, c.today);
    // The typed text after each check names the row that failed, and EXPECT lets the remaining
    // rows run.
    EXPECT_EQ(date.answer, c.answer) << c.typed;
    EXPECT_EQ(date.refusal, "") << c.typed;
    EXPECT_EQ(date.doubt, "") << c.typed;
  }
}

// 1968 and 2069 lie one year outside the range on either side: cut to two digits they would read
// as 2068 and 1969. The reason names the year for February alone, as no other month changes its
// length.
TEST(TypedDate, IsoDatesThatAreNoDayOrDoNotFitAreRefused) {
  const struct {
    const char* typed;
    const char* refusal;
  } kCases[] = {
      {"2026-02-29", "the date 2026-02-29 is no day of the calendar: February 2026 has 28 days"},
      {"2100-02-29", "the date 2100-02-29 is no day of the calendar: February 2100 has 28 days"},
      {"2026-04-31", "the date 2026-04-31 is no day of the calendar: April has 30 days"},
      {"2026-13-01", "the date 2026-13-01 is no day of the calendar: there is no month 13 (dates are month/day/year)"},
      {"2026-00-10", "the date 2026-00-10 is no day of the calendar: there is no month 00 (dates are month/day/year)"},
      {"2026-01-00", "the date 2026-01-00 is no day of the calendar: there is no day 00"},
      {"1968-12-31", "the date 1968-12-31: only the years 1969 to 2068 can be written as MM/DD/YY"},
      {"2069-01-01", "the date 2069-01-01: only the years 1969 to 2068 can be written as MM/DD/YY"},
  };
  for (const auto& c : kCases) {
    const TypedDate date = typed_date(c.typed, kMidMarch);
    EXPECT_EQ(date.refusal, c.refusal) << c.typed;
    EXPECT_EQ(date.answer, "") << c.typed;
  }
}

// Two-digit years count from 1969 to 2068, so 02/29/00 is a day of 2000 while 02/29/69 falls in
// 1969, which has no such day. In 01/02/034 the first eight characters, 01/02/03, name a day, so
// the extra digit raises no doubt here. 2026-1-2 lacks the leading zeros of YYYY-MM-DD, so it is
// passed on and not refused.
TEST(TypedDate, TheDialoguesFormIsKeptAndDoubtedWhenNoDay) {
  const struct {
    const char* typed;
    const char* doubt;
  } kCases[] = {
      {"03/14/26", ""},
      {"02/29/24", ""},
      {"02/29/00", ""},  // 2000
      {"01/02/034", ""},
      {"02/30/26", "the date 02/30/26 is no day of the calendar: February 2026 has 28 days"},
      {"02/29/69", "the date 02/29/69 is no day of the calendar: February 1969 has 28 days"},
      {"13/11/26", "the date 13/11/26 is no day of the calendar: there is no month 13 (dates are month/day/year)"},
      {"06/31/26", "the date 06/31/26 is no day of the calendar: June has 30 days"},
      {"00/10/26", "the date 00/10/26 is no day of the calendar: there is no month 00 (dates are month/day/year)"},
      {"01/00/26", "the date 01/00/26 is no day of the calendar: there is no day 00"},
      // Not in the form at all: the dialogue's own check speaks.
      {"1/2/3", ""},
      {"", ""},
      {"2026-1-2", ""},
      {"tomorrow", ""},
  };
  for (const auto& c : kCases) {
    const TypedDate date = typed_date(c.typed, kMidMarch);
    EXPECT_EQ(date.answer, c.typed);
    EXPECT_EQ(date.refusal, "");
    EXPECT_EQ(date.doubt, c.doubt) << c.typed;
  }
}

}  // namespace
}  // namespace inkwick::ledger
