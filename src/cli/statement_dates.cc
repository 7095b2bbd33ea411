/*
 * Reads dates by walking through the name of a format: next_token() cuts the next part off the
 * name and take_part() takes the matching characters off the text. DateFormat::spelled() lets
 * through only names with one year, one month and one day, and DateFormat::read() relies on that
 * when it checks the result against the calendar. find_date_formats() runs the usual formats over
 * all the dates of a statement and keeps those that give different readings.
 */
#include "cli/statement_dates.h"

#include <array>

#include "text/ascii.h"

namespace inkwick::cli {
namespace {

constexpr std::array<std::string_view, 12> kMonthNames = {"january", "february", "march",     "april",
                                                          "may",     "june",     "july",      "august",
                                                          "september", "october", "november", "december"};

/// The usual ways banks write a date; where two read the same text (no day
/// above 12), the statement must say which it means.
constexpr std::array<std::string_view, 21> kUsualFormats = {
    "YYYY-MM-DD", "YYYY/MM/DD", "YYYY.MM.DD",  "YYYYMMDD",    "MM/DD/YYYY", "DD/MM/YYYY",  "MM/DD/YY",
    "DD/MM/YY",   "DD.MM.YYYY", "DD.MM.YY",    "MM-DD-YYYY",  "DD-MM-YYYY", "MM-DD-YY",    "DD-MM-YY",
    "DD MMM YYYY", "DD-MMM-YYYY", "DD-MMM-YY", "DD MMM YY",   "MMM DD, YYYY", "MMM DD YYYY", "DD/MMM/YYYY",
};

enum class Part { four_digit_year, two_digit_year, month, month_name, day, literal };

struct Token {
  Part part;
  char literal = 0;
};

/// The parts of a format's name, each at the start of `name`.
Token next_token(std::string_view& name) {
  // Longer spellings must stand before their own beginnings. With YY ahead of YYYY, a four-digit
  // year would be cut into two two-digit ones and spelled() would refuse the format.
  constexpr std::array<std::pair<std::string_view, Part>, 5> kParts = {{
      {"YYYY", Part::four_digit_year},
      {"YY", Part::two_digit_year},
      {"MMM", Part::month_name},
      {"MM", Part::month},
      {"DD", Part::day},
  }};
  for (const auto& [spelling, part] : kParts) {
    if (name.starts_with(spelling)) {
      name.remove_prefix(spelling.size());
      return {part};
    }
  }
  // The name must not be empty here; both callers loop only while something is left of it.
  const char c = name.front();
  name.remove_prefix(1);
  return {Part::literal, c};
}

bool is_leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int days_in(int year, int month) {
  constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month must be from 1 to 12, as it becomes an index into the table.
  return month == 2 && is_leap(year) ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

/// Reads `least` to `most` digits at the start of `text`.
bool take_number(std::string_view& text, std::size_t least, std::size_t most, int& value) {
  // Stopping at `most` lets parts stand without a separator: YYYYMMDD cuts "20260314" into 2026,
  // 03 and 14. Callers ask for four digits at most, so the value cannot overflow. On failure the
  // text is left as it was, but `value` is already overwritten.
  std::size_t n = 0;
  value = 0;
  while (n < most && n < text.size() && text::is_digit(text[n])) value = value * 10 + (text[n++] - '0');
  if (n < least) return false;
  text.remove_prefix(n);
  return true;
}

/// An English month's name or its first three letters ("Sept" too), in any case.
bool take_month_name(std::string_view& text, int& month) {
  std::size_t n = 0;
  while (n < text.size() && ((text[n] >= 'a' && text[n] <= 'z') || (text[n] >= 'A' && text[n] <= 'Z'))) ++n;
  // The whole run of letters is the word, so "Marc" is refused: it is neither three letters long
  // nor the full name.
  const std::string_view word = text.substr(0, n);
  if (word.size() < 3) return false;
  for (std::size_t i = 0; i < kMonthNames.size(); ++i) {
    const std::string_view name = kMonthNames[i];
    // Index 8 is September, the one month that may also be cut to four letters.
    const bool abbreviated = word.size() == 3 || (i == 8 && word.size() == 4);
    if ((abbreviated || word.size() == name.size()) && word.size() <= name.size() &&
        text::equal_ignoring_case(word, name.substr(0, word.size()))) {
      month = static_cast<int>(i) + 1;
      text.remove_prefix(n);
      return true;
    }
  }
  return false;
}

bool take_part(const Token& token, std::string_view& text, StatementDate& date) {
  switch (token.part) {
    case Part::four_digit_year:
      return take_number(text, 4, 4, date.year);
    case Part::two_digit_year:
      if (!take_number(text, 2, 2, date.year)) return false;
      // Two-digit years as POSIX reads them: 69 to 99 are 1969 to 1999.
      date.year += date.year >= 69 ? 1900 : 2000;
      return true;
    case Part::month:
      return take_number(text, 1, 2, date.month);
    case Part::month_name:
      return take_month_name(text, date.month);
    case Part::day:
      return take_number(text, 1, 2, date.day);
    case Part::literal:
      if (text.empty() || text.front() != token.literal) return false;
      text.remove_prefix(1);
      return true;
  }
  return false;
}

/// What may follow a date: nothing, or a time of day.
bool only_time_follows(std::string_view rest) {
  // The time itself is not read; one digit after the blank or the 'T' is enough. This check is
  // also what keeps MM/DD/YY from reading "03/14/2026": YY takes "20", and the "26" left over is
  // no time.
  return rest.empty() || ((rest.front() == ' ' || rest.front() == 'T') && rest.size() > 1 && text::is_digit(rest[1]));
}

}  // namespace

std::string StatementDate::as_entered() const {
  // Gives the last two digits with a leading zero, so 5 becomes "05"; the year loses its century,
  // 2026 becoming "26".
  const auto two = [](int n) { return std::string{static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)}; };
  return two(month) + "/" + two(day) + "/" + two(year % 100);
}

std::optional<DateFormat> DateFormat::spelled(std::string_view name) {
  int years = 0;
  int months = 0;
  int days = 0;
  for (std::string_view rest = name; !rest.empty();) {
    switch (next_token(rest).part) {
      case Part::four_digit_year:
      case Part::two_digit_year: ++years; break;
      case Part::month:
      case Part::month_name: ++months; break;
      case Part::day: ++days; break;
      case Part::literal: break;
    }
  }
  // A part given twice is refused too, since the second would overwrite the first when a date is
  // read.
  if (years != 1 || months != 1 || days != 1) return std::nullopt;
  return DateFormat(std::string(name));
}

bool DateFormat::read(std::string_view text, StatementDate& date) const {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // The caller's date is reset before anything is read and may be half filled when the result is
  // false, so it is of use only after true.
  date = {};
  for (std::string_view rest = name_; !rest.empty();) {
    if (!take_part(next_token(rest), text, date)) return false;
  }
  // The month's range is tested before days_in() is called with it. For 29.02.2026 that gives 28
  // and the date is refused; for 29.02.2024 it gives 29.
  return only_time_follows(text) && date.month >= 1 && date.month <= 12 && date.day >= 1 &&
         date.day <= days_in(date.year, date.month);
}

const std::vector<DateFormat>& usual_date_formats() {
  // Built on the first call and never changed afterwards, so pointers to its elements, as
  // find_date_formats() hands out, stay valid.
  static const std::vector<DateFormat> formats = [] {
    std::vector<DateFormat> all;
    // The result is used unchecked, so a name added to the list must have a year, a month and a
    // day.
    for (const std::string_view name : kUsualFormats) all.push_back(*DateFormat::spelled(name));
    return all;
  }();
  return formats;
}

DateFormatsFound find_date_formats(std::span<const std::string_view> dates) {
  DateFormatsFound found;
  std::size_t most_read = 0;
  std::vector<std::vector<StatementDate>> readings;
  StatementDate date;
  for (const DateFormat& format : usual_date_formats()) {
    std::size_t n = 0;
    while (n < dates.size() && format.read(dates[n], date)) ++n;
    if (n < dates.size()) {
      // n is the count of dates read before the first failure, not of all that would read. Only a
      // higher count replaces the closest format, so on a tie the earlier one stays; the null test
      // lets the first failing format in with a count of 0. For "14.03.2026" and "15.03.26",
      // DD.MM.YYYY wins with 1, and first_unread is 1.
      if (n > most_read || found.closest == nullptr) {
        most_read = n;
        found.closest = &format;
        found.first_unread = n;
      }
      continue;
    }
    // Kept only for the few that read every date, to tell them apart.
    std::vector<StatementDate> read(dates.size());
    for (std::size_t i = 0; i < dates.size(); ++i) format.read(dates[i], read[i]);
    bool same_as_earlier = false;
    // Formats are compared by the days they give: 01/01/2026 and 02/02/2026 are the same days with
    // month or day first, so only the earlier format stays. With no dates at all, each reading is
    // empty and only the first usual format is kept.
    for (const std::vector<StatementDate>& earlier : readings) same_as_earlier = same_as_earlier || earlier == read;
    if (same_as_earlier) continue;
    found.fitting.push_back(&format);
    readings.push_back(std::move(read));
  }
  return found;
}

bool reads_as_some_date(std::string_view text) {
  StatementDate date;
  for (const DateFormat& format : usual_date_formats()) {
    if (format.read(text, date)) return true;
  }
  return false;
}

}  // namespace inkwick::cli
