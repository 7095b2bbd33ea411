/*
 * Tallies ledger entries into groups, with the calendar and exact decimal work this needs. A
 * ReportTally is told of each ledger by begin_ledger, then take filters each entry by the range,
 * finds its group and adds its amount; report() comes last and moves the groups out, so the tally
 * is spent after it. Period groups live in an ordered map with a table of pointers for quick
 * finding, descriptions and ledgers in one vector in order of arrival. Amounts pass between the
 * functions as decimal text, never as floating point.
 */
#include "cli/report.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <tuple>
#include <utility>

#include "text/ascii.h"

namespace inkwick::cli {
namespace {

// In the order of ReportGrouping: the enum's value is the index here, and an index is cast back to
// the enum.
constexpr std::string_view kGroupingNames[] = {"month", "year", "description", "ledger"};
constexpr std::string_view kBlanks = " \t";
/// The years a date of an entry stands for: 1969 to 2068.
constexpr int kFirstYear = 1969;
constexpr int kYears = 100;

bool is_leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int days_in_month(int year, int month) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && is_leap_year(year) ? 29 : kDays[month - 1];
}

/// The digits of `text` as a number; false unless every character is a digit.
bool read_digits(std::string_view text, int& value) {
  if (text.empty() || !std::ranges::all_of(text, text::is_digit)) return false;
  value = 0;
  // Overflow is not checked: the callers here pass four digits at most.
  for (const char c : text) value = value * 10 + (c - '0');
  return true;
}

// The key holds references, so it must not outlive the date.
auto date_key(const storage::CalendarDate& date) { return std::tie(date.year, date.month, date.day); }

void append_padded(std::string& text, int value, std::size_t width) {
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  const auto length = static_cast<std::size_t>(end - digits);
  // 7 in width 2 becomes "07"; a value wider than width is written whole.
  if (length < width) text.append(width - length, '0');
  text.append(digits, end);
}

/// The whole digits and the fraction digits of an exact decimal, its sign apart.
struct DecimalParts {
  bool negative = false;
  std::string_view whole;
  std::string_view fraction;
};

// The parts are views into text, which must outlive them. Zeros that change nothing are dropped:
// "-007.50" gives negative, "7" and "5", and "0.00" gives "0" with an empty fraction, the form
// is_zero looks for.
DecimalParts parts_of(std::string_view text) {
  DecimalParts parts;
  if (text.starts_with('-')) {
    parts.negative = true;
    text.remove_prefix(1);
  }
  const std::size_t point = text.find('.');
  parts.whole = text.substr(0, point);
  if (point != std::string_view::npos) parts.fraction = text.substr(point + 1);
  while (parts.whole.size() > 1 && parts.whole.front() == '0') parts.whole.remove_prefix(1);
  while (!parts.fraction.empty() && parts.fraction.back() == '0') parts.fraction.remove_suffix(1);
  return parts;
}

bool is_zero(const DecimalParts& parts) {
  return (parts.whole.empty() || parts.whole == "0") && parts.fraction.empty();
}

// Needs the zeros already dropped by parts_of: only then do more whole digits mean a larger
// number. Fractions compare as text from the left, so "5" is above "25" as 0.5 is above 0.25, and
// "12" is above "1" because a prefix sorts first.
int compare_magnitudes(const DecimalParts& a, const DecimalParts& b) {
  if (a.whole.size() != b.whole.size()) return a.whole.size() < b.whole.size() ? -1 : 1;
  if (const int whole = a.whole.compare(b.whole); whole != 0) return whole;
  return a.fraction.compare(b.fraction);
}

}  // namespace

std::optional<ReportGrouping> report_grouping_named(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kGroupingNames); ++i) {
    if (kGroupingNames[i] == name) return static_cast<ReportGrouping>(i);
  }
  return std::nullopt;
}

std::string_view report_grouping_name(ReportGrouping grouping) {
  return kGroupingNames[static_cast<std::size_t>(grouping)];
}

bool read_report_date(std::string_view text, storage::CalendarDate& date) {
  if (storage::read_date(text, date)) return true;
  // YYYY-MM-DD
  int year = 0;
  int month = 0;
  int day = 0;
  // The length is tested first, so the indexes and substr positions after it are in range.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !read_digits(text.substr(0, 4), year) ||
      !read_digits(text.substr(5, 2), month) || !read_digits(text.substr(8, 2), day)) {
    return false;
  }
  // The month is tested before days_in_month uses it as an index. 2023-02-29 fails because 29 is
  // above 28; 2024-02-29 passes.
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > days_in_month(year, month)) return false;
  date = {year, month, day};
  return true;
}

std::string iso_date_text(const storage::CalendarDate& date) {
  std::string text;
  append_padded(text, date.year, 4);
  text.push_back('-');
  append_padded(text, date.month, 2);
  text.push_back('-');
  append_padded(text, date.day, 2);
  return text;
}

bool ReportRange::holds(const storage::CalendarDate& date) const {
  return (!from || date_key(*from) <= date_key(date)) && (!to || date_key(date) <= date_key(*to));
}

std::string_view description_label(std::string_view description) {
  const std::size_t start = description.find_first_not_of(kBlanks);
  if (start == std::string_view::npos) return {};
  // Dots are dropped at the end only: "St. Ives ...." becomes "St. Ives". A description of nothing
  // but dots and blanks gives an empty label.
  const std::size_t end = description.find_last_not_of(" \t.");
  if (end == std::string_view::npos || end < start) return {};
  return description.substr(start, end - start + 1);
}

void add_long_exact_decimal(amounts::Subtotal& sum, std::string_view amount) {
  const DecimalParts parts = parts_of(amount);
  // Leading zeros are not counted here, so an amount that is long only by them or by its fraction
  // goes in as one piece.
  if (parts.whole.size() <= static_cast<std::size_t>(amounts::kMostWholeDigits)) {
    sum.add_text(amount);
    return;
  }
  // Longer than any one amount the subtotal takes whole: it is the sum of
  // several amounts of up to 30 digits each, so what stands above its last 29
  // whole digits is a small number. That many times 10^29 is added in steps
  // of at most 9 x 10^29, then the rest.
  constexpr std::size_t kLowDigits = static_cast<std::size_t>(amounts::kMostWholeDigits) - 1;
  const std::string_view high_digits = parts.whole.substr(0, parts.whole.size() - kLowDigits);
  std::uint64_t high = 0;
  std::from_chars(high_digits.data(), high_digits.data() + high_digits.size(), high);
  const std::string sign = parts.negative ? "-" : "";
  // With 30 whole digits as the most, "12" followed by 29 digits gives high 12, added as 9e29 and
  // 3e29 before the 29 digits and the fraction. Each part carries the sign.
  while (high > 0) {
    const std::uint64_t step = std::min<std::uint64_t>(high, 9);
    sum.add_text(sign + std::to_string(step) + "e" + std::to_string(kLowDigits));
    high -= step;
  }
  std::string rest = sign + std::string(parts.whole.substr(parts.whole.size() - kLowDigits));
  if (!parts.fraction.empty()) rest.append(".").append(parts.fraction);
  sum.add_text(rest);
}

std::string total_text(const amounts::Subtotal& sum) {
  std::string text = sum.text();
  const std::size_t point = text.find('.');
  if (point == std::string::npos) {
    text.append(".00");
  } else if (const std::size_t decimals = text.size() - point - 1; decimals < 2) {
    // "145.5" has one decimal and gets one zero; "0.125" has three and is left unrounded.
    text.append(2 - decimals, '0');
  }
  return text;
}

int compare_decimals(std::string_view a, std::string_view b) {
  DecimalParts left = parts_of(a);
  DecimalParts right = parts_of(b);
  // Without this "-0" would sort below "0", as the signs are compared before the digits.
  if (is_zero(left)) left.negative = false;
  if (is_zero(right)) right.negative = false;
  if (left.negative != right.negative) return left.negative ? -1 : 1;
  const int magnitude = compare_magnitudes(left, right);
  // Of two negative numbers the one of larger magnitude is the lesser: -5 against -3 gives 1 for
  // the magnitudes, so the result is negative.
  return left.negative ? -magnitude : magnitude;
}

ReportTally::ReportTally(ReportGrouping grouping, ReportRange range) {
  report_.grouping = grouping;
  report_.range = range;
  no_date_.no_date = true;
  if (grouping == ReportGrouping::month || grouping == ReportGrouping::year) {
    // 1200 places for months, 100 for years. The other groupings leave the table empty and do not
    // use it.
    period_at_.assign(static_cast<std::size_t>(kYears * (grouping == ReportGrouping::month ? 12 : 1)), nullptr);
  }
}

void ReportTally::begin_ledger(std::string_view name) {
  if (report_.grouping != ReportGrouping::ledger) return;
  // Taken before the push, so it is the index of the group added next. Each ledger gets a group
  // even if no entry of it is counted, and two ledgers of the same name stay apart.
  current_ledger_ = named_.size();
  named_.push_back(ReportGroup{std::string(name), false, 0, {}});
}

void ReportTally::take(const storage::LedgerEntry& entry) {
  const bool dated = entry.date_kind == storage::DateKind::dated;
  // Entries the range leaves out return before group_of, so they never create a group; only the
  // undated ones are counted.
  if (report_.range.limited()) {
    if (!dated) {
      ++report_.undated_left_out;
      return;
    }
    if (!report_.range.holds(entry.date)) return;
  }
  ReportGroup& group = group_of(entry);
  ++group.entries;
  if (entry.has_amount) add_exact_decimal(group.total, entry.amount);
  // Each amount the view leaves out is kept in the entry with its '$'.
  if (!entry.not_added.empty()) {
    report_.left_out_amounts += static_cast<std::size_t>(std::ranges::count(entry.not_added, '$'));
  }
}

ReportGroup& ReportTally::group_of(const storage::LedgerEntry& entry) {
  switch (report_.grouping) {
    case ReportGrouping::month:
    case ReportGrouping::year:
      return entry.date_kind == storage::DateKind::dated ? period_group(entry.date) : no_date_;
    case ReportGrouping::description:
      return description_group(description_label(entry.description));
    case ReportGrouping::ledger:
      break;
  }
  // Entries taken before any begin_ledger go to a ledger group with an empty name, which keeps the
  // index below valid.
  if (named_.empty()) begin_ledger({});
  return named_[current_ledger_];
}

ReportGroup& ReportTally::period_group(const storage::CalendarDate& date) {
  const bool by_month = report_.grouping == ReportGrouping::month;
  // A year before the first wraps round to a large number: no place.
  const auto year_place = static_cast<std::size_t>(date.year - kFirstYear);
  const bool placed = year_place < static_cast<std::size_t>(kYears);
  // March 2026 is place 57 * 12 + 2 = 686. When placed is false this number means nothing and is
  // not used.
  const std::size_t place = by_month ? year_place * 12 + static_cast<std::size_t>(date.month - 1) : year_place;
  if (placed && period_at_[place] != nullptr) return *period_at_[place];
  // Sixteen to the year leaves room for months 1 to 12, so the keys sort in calendar order:
  // 2026-03 is 32419.
  auto [at, added] = periods_.try_emplace(by_month ? date.year * 16 + date.month : date.year);
  if (added) {
    std::string& label = at->second.label;
    append_padded(label, date.year, 4);
    if (by_month) {
      label.push_back('-');
      append_padded(label, date.month, 2);
    }
  }
  // A std::map does not move its elements when others are added, so the pointer stays good.
  if (placed) period_at_[place] = &at->second;
  return at->second;
}

ReportGroup& ReportTally::description_group(std::string_view description) {
  // A member rather than a local, so its buffer is used again from entry to entry.
  folded_.assign(description);
  for (char& c : folded_) c = text::to_lower(c);
  // The index stored is the one the new group gets in the next line; a known description keeps its
  // old one. Indexes are kept because named_ may move its groups as it grows, which would spoil
  // pointers.
  const auto [at, added] = by_description_.try_emplace(folded_, named_.size());
  if (added) named_.push_back(ReportGroup{std::string(description), false, 0, {}});
  return named_[at->second];
}

Report ReportTally::report() && {
  Report report = std::move(report_);
  if (report.grouping == ReportGrouping::month || report.grouping == ReportGrouping::year) {
    for (auto& [key, group] : periods_) report.groups.push_back(std::move(group));
    if (no_date_.entries > 0) report.groups.push_back(std::move(no_date_));
  } else {
    std::vector<std::pair<std::string, std::size_t>> order;  // each group's total, and where it stands
    order.reserve(named_.size());
    // Each total is turned into text once here rather than at every comparison of the sort.
    for (std::size_t i = 0; i < named_.size(); ++i) order.emplace_back(named_[i].total.text(), i);
    std::ranges::stable_sort(order, [](const auto& a, const auto& b) { return compare_decimals(a.first, b.first) > 0; });
    for (const auto& [total, i] : order) report.groups.push_back(std::move(named_[i]));
  }
  for (const ReportGroup& group : report.groups) {
    report.entries += group.entries;
    // A group's total may have more digits than one amount can, hence add_exact_decimal and not
    // add_text.
    add_exact_decimal(report.total, group.total.text());
  }
  return report;
}

}  // namespace inkwick::cli
