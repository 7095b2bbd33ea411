// The dates of a bank statement, in whatever way the bank writes them, and
// the way that reads every date of a statement.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace inkwick::cli {

struct StatementDate {
  int year = 0;  ///< with its century
  int month = 0;
  int day = 0;

  /// The date as the entry dialogue asks for it: MM/DD/YY.
  [[nodiscard]] std::string as_entered() const;
  friend auto operator<=>(const StatementDate&, const StatementDate&) = default;
};

/// A way of writing a date, written itself with YYYY (four-digit year), YY
/// (two-digit year), MM (month, one or two digits), MMM (the month's English
/// name or its first three letters), DD (day, one or two digits) and any
/// other character standing for itself: "DD.MM.YYYY", "MM/DD/YY".
class DateFormat {
 public:
  /// The format `name` spells; nothing when it lacks a year, month or day.
  static std::optional<DateFormat> spelled(std::string_view name);

  /// Reads `text` as a day of the calendar; a time of day after the date
  /// (after a blank or a 'T') is let be.
  bool read(std::string_view text, StatementDate& date) const;

  [[nodiscard]] const std::string& name() const { return name_; }

 private:
  explicit DateFormat(std::string name) : name_(std::move(name)) {}
  std::string name_;
};

/// The formats tried when none is given, in the order they are named.
const std::vector<DateFormat>& usual_date_formats();

/// Which of the usual formats read `dates`.
struct DateFormatsFound {
  /// The formats that read every date, those that read them all to the same
  /// days as an earlier one left out. More than one: the dates are ambiguous.
  std::vector<const DateFormat*> fitting;
  /// When none fits: the format that reads the most dates, and the first
  /// date it cannot read.
  const DateFormat* closest = nullptr;
  std::size_t first_unread = 0;
};

DateFormatsFound find_date_formats(std::span<const std::string_view> dates);

/// Whether any of the usual formats reads `text`.
bool reads_as_some_date(std::string_view text);

}  // namespace inkwick::cli
