// Reports: where the money went. The entries of one or more ledgers are
// tallied into groups (by month, year, description or ledger), each with its
// count of entries and the exact total of what the view adds for them. Only
// the groups are kept, never the entries, so a report of any number of
// entries takes memory for its groups alone.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "amounts/subtotal.h"
#include "storage/ledger_entries.h"

namespace inkwick::cli {

enum class ReportGrouping { month, year, description, ledger };

/// The grouping of that name ("month", "year", "description", "ledger").
std::optional<ReportGrouping> report_grouping_named(std::string_view name);
/// Its name, which also heads the group column.
std::string_view report_grouping_name(ReportGrouping grouping);

/// Reads a day of the calendar written "MM/DD/YY" (as the entries hold their
/// dates) or "YYYY-MM-DD" (years 0001 to 9999). False for anything else.
bool read_report_date(std::string_view text, storage::CalendarDate& date);

/// "YYYY-MM-DD".
std::string iso_date_text(const storage::CalendarDate& date);

/// The days a report covers, both ends included; without either end it is
/// open on that side. With either end, entries without a calendar date are
/// left out.
struct ReportRange {
  std::optional<storage::CalendarDate> from;
  std::optional<storage::CalendarDate> to;

  [[nodiscard]] bool limited() const { return from || to; }
  [[nodiscard]] bool holds(const storage::CalendarDate& date) const;
};

struct ReportGroup {
  /// "2026-03", "2026", the description as first written, or the ledger's
  /// name; empty for the entries without a calendar date.
  std::string label;
  bool no_date = false;
  std::size_t entries = 0;
  amounts::Subtotal total;
};

struct Report {
  ReportGrouping grouping = ReportGrouping::month;
  ReportRange range;
  /// In the report's order: periods in calendar order with "no date" last;
  /// descriptions and ledgers by total, largest first (equal totals in the
  /// order they first came).
  std::vector<ReportGroup> groups;
  std::size_t entries = 0;
  amounts::Subtotal total;
  /// Amounts the view leaves out of its subtotal (too large, or too finely
  /// divided), among the entries counted.
  std::size_t left_out_amounts = 0;
  /// Entries without a calendar date, left out because of the range.
  std::size_t undated_left_out = 0;
};

/// Tallies entries into groups as they are read.
class ReportTally {
 public:
  ReportTally(ReportGrouping grouping, ReportRange range);

  /// The entries taken from now on are of the ledger of that name.
  void begin_ledger(std::string_view name);
  /// Counts an entry in its group, with what the view adds for it.
  void take(const storage::LedgerEntry& entry);
  /// The report, its groups in order.
  [[nodiscard]] Report report() &&;

 private:
  ReportGroup& group_of(const storage::LedgerEntry& entry);
  ReportGroup& period_group(const storage::CalendarDate& date);
  ReportGroup& description_group(std::string_view description);

  Report report_;
  /// Period groups by their key (year x 16 + month, or the year), in order.
  std::map<int, ReportGroup> periods_;
  /// The group of each period an entry's date can fall in (a two-digit year
  /// is 1969 to 2068), once it has one: found without a search.
  std::vector<ReportGroup*> period_at_;
  ReportGroup no_date_;
  /// Descriptions and ledgers, in the order they first came.
  std::vector<ReportGroup> named_;
  /// Description groups by their description with the letters' case folded.
  std::unordered_map<std::string, std::size_t> by_description_;
  std::string folded_;
  std::size_t current_ledger_ = 0;
};

/// add_exact_decimal for an amount longer than the subtotal takes whole.
void add_long_exact_decimal(amounts::Subtotal& sum, std::string_view amount);

/// Adds the exact decimal `amount` ("12.50", "-3.25") to `sum`, however many
/// digits it has: a sum of several amounts of one line may be longer than
/// any one amount the subtotal takes whole, so it is added in parts.
inline void add_exact_decimal(amounts::Subtotal& sum, std::string_view amount) {
  // No more characters than the subtotal takes whole digits: the usual case.
  if (amount.size() <= static_cast<std::size_t>(amounts::kMostWholeDigits)) {
    sum.add_text(amount);
    return;
  }
  add_long_exact_decimal(sum, amount);
}

/// The sum as the exports write amounts: with at least two decimals
/// ("145.50", "100.00", "-3.25", "0.125").
std::string total_text(const amounts::Subtotal& sum);

/// Compares two exact decimals as the subtotal writes them: negative,
/// zero or positive as `a` is less than, equal to or greater than `b`.
int compare_decimals(std::string_view a, std::string_view b);

/// The description as a report groups it: without its dot fill and the
/// blanks around it.
std::string_view description_label(std::string_view description);

}  // namespace inkwick::cli
