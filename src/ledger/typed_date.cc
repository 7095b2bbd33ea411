/*
 * Turns a typed date into the MM/DD/YY text of an entry. The words for today and yesterday are
 * worked out from the day passed in, and a YYYY-MM-DD answer is converted or refused with a
 * reason. Every other answer is handed on as typed, at most with a doubt attached. Refusals and
 * doubts share one calendar check, why_no_day.
 */
#include "ledger/typed_date.h"

#include <array>

#include "text/ascii.h"

namespace inkwick::ledger {
namespace {

constexpr std::string_view kToday = "today";
constexpr std::string_view kYesterday = "yesterday";
/// The years that a two-digit year tells apart: 69 to 99 are 1969 to 1999,
/// 00 to 68 are 2000 to 2068.
constexpr int kFirstYear = 1969;
constexpr int kLastYear = 2068;

constexpr std::array<std::string_view, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

constexpr std::string_view kNoDayBefore = "the date ";
constexpr std::string_view kNoDayAfter = " is no day of the calendar: ";
constexpr std::string_view kNoMonth = "there is no month ";
constexpr std::string_view kMonthFirst = " (dates are month/day/year)";
constexpr std::string_view kNoDayZero = "there is no day 00";
constexpr std::string_view kYearsOutside = "only the years 1969 to 2068 can be written as MM/DD/YY";

bool is_leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

/// The value of the digits of `text`, or -1 when one of them is no digit.
int value_of(std::string_view text) {
  // Callers pass two or four characters, so the value cannot overflow. A sign is no digit and
  // gives -1 as well.
  int value = 0;
  for (const char c : text) {
    if (!text::is_digit(c)) return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::string two_digits(int value) {
  return {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

/// Why month/day of `year` is no day of the calendar; empty when it is one.
std::string why_no_day(int year, int month, int day) {
  // The month comes first, because the day count and the month name below are looked up by month -
  // 1.
  if (month < 1 || month > 12) return std::string(kNoMonth) + two_digits(month) + std::string(kMonthFirst);
  if (day < 1) return std::string(kNoDayZero);
  const int days = days_in_month(year, month);
  if (day <= days) return {};
  std::string why(kMonthNames[static_cast<std::size_t>(month - 1)]);
  // Only February's length depends on the year, so only there is the year named: "February 2023
  // has 28 days".
  if (month == 2) why.append(" ").append(std::to_string(year));
  return why.append(" has ").append(std::to_string(days)).append(" days");
}

platform::CalendarDay day_before(platform::CalendarDay day) {
  if (--day.day >= 1) return day;
  if (--day.month < 1) {
    day.month = 12;
    --day.year;
  }
  // Looked up once month and year are settled: the day before 1 March 2024 is 29 February.
  day.day = days_in_month(day.year, day.month);
  return day;
}

/// YYYY-MM-DD: four digits, '-', two digits, '-', two digits.
bool is_iso_form(std::string_view typed) {
  // The length is tested first, so that positions 4 and 7 exist.
  if (typed.size() != 10 || typed[4] != '-' || typed[7] != '-') return false;
  return value_of(typed.substr(0, 4)) >= 0 && value_of(typed.substr(5, 2)) >= 0 && value_of(typed.substr(8, 2)) >= 0;
}

TypedDate from_iso_form(std::string_view typed) {
  // Relies on is_iso_form having passed the text; otherwise a part could be -1 or missing.
  const platform::CalendarDay day{value_of(typed.substr(0, 4)), value_of(typed.substr(5, 2)),
                                  value_of(typed.substr(8, 2))};
  TypedDate date;
  if (const std::string why = why_no_day(day.year, day.month, day.day); !why.empty()) {
    date.refusal = std::string(kNoDayBefore) + std::string(typed) + std::string(kNoDayAfter) + why;
  } else if (day.year < kFirstYear || day.year > kLastYear) {
    // Two digits cannot carry such a year: 1950 would be written as 50, which stands for 2050.
    date.refusal = std::string(kNoDayBefore) + std::string(typed) + ": " + std::string(kYearsOutside);
  } else {
    date.answer = as_entry_date(day);
  }
  return date;
}

/// The doubt about an answer that the dialogue's check passes.
std::string doubt_about(std::string_view answer) {
  // Text of another shape raises no doubt here. Characters after the eighth are not looked at.
  if (answer.size() < 8 || answer[2] != '/' || answer[5] != '/') return {};
  const int month = value_of(answer.substr(0, 2));
  const int day = value_of(answer.substr(3, 2));
  const int short_year = value_of(answer.substr(6, 2));
  if (month < 0 || day < 0 || short_year < 0) return {};
  // 69 becomes 1969 and 68 becomes 2068, so 02/29/00 is checked against 2000, a leap year.
  const int year = short_year >= kFirstYear % 100 ? 1900 + short_year : 2000 + short_year;
  const std::string why = why_no_day(year, month, day);
  if (why.empty()) return {};
  return std::string(kNoDayBefore) + std::string(answer) + std::string(kNoDayAfter) + why;
}

}  // namespace

int days_in_month(int year, int month) {
  constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month must be 1 to 12; at() throws for one outside instead of reading past the table.
  return month == 2 && is_leap_year(year) ? 29 : kDays.at(static_cast<std::size_t>(month - 1));
}

std::string as_entry_date(platform::CalendarDay day) {
  return two_digits(day.month) + "/" + two_digits(day.day) + "/" + two_digits(day.year % 100);
}

TypedDate typed_date(std::string_view typed, platform::CalendarDay today) {
  if (text::equal_ignoring_case(typed, kToday)) return {as_entry_date(today), {}, {}};
  if (text::equal_ignoring_case(typed, kYesterday)) return {as_entry_date(day_before(today)), {}, {}};
  if (is_iso_form(typed)) return from_iso_form(typed);
  // A doubt does not change the answer: "02/30/24" is returned as typed, together with the reason.
  return {std::string(typed), {}, doubt_about(typed)};
}

}  // namespace inkwick::ledger
