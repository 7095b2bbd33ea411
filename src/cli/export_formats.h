// The formats `inkwick export` writes: each turns the entries of a ledger,
// one at a time, into text for another program to read.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "cli/ledger_entries.h"

namespace inkwick::cli {

class ExportFormat {
 public:
  virtual ~ExportFormat() = default;
  /// What comes before the first entry.
  virtual void begin(std::string& out) = 0;
  /// Appends one entry to `out`.
  virtual void entry(const LedgerEntry& entry, std::string& out) = 0;
};

/// RFC 4180: a header row "date,description,amount", "\r\n" line ends,
/// ISO 8601 dates, fields quoted where needed.
std::unique_ptr<ExportFormat> csv_format();
/// Plain-text accounting journal: one transaction per entry, the amount in
/// dollars on expenses:inkwick, balanced by assets:cash.
std::unique_ptr<ExportFormat> journal_format();
/// The same for the beancount tools: Expenses:Inkwick and Assets:Cash,
/// opened first, amounts in USD.
std::unique_ptr<ExportFormat> beancount_format();

/// The format of that name ("csv", "journal", "beancount"); nothing for any
/// other name.
std::unique_ptr<ExportFormat> export_format_named(std::string_view name);

/// The date field as the ledger holds it, "none" when there is none.
std::string_view date_as_written(const LedgerEntry& entry);

/// For the formats in which every transaction needs an amount: an entry the
/// view adds no amount of is kept as a comment line,
/// "; no amount: DATE DESCRIPTION NA", with its date as written.
void append_no_amount_comment(const LedgerEntry& entry, std::string& out);

/// "YYYY-MM-DD".
void append_iso_date(const CalendarDate& date, std::string& out);

}  // namespace inkwick::cli
