#include "cli/export_formats.h"

namespace inkwick::cli {
namespace {

void append_number(int value, std::size_t width, std::string& out) {
  char digits[8];
  for (std::size_t i = width; i-- > 0;) {
    digits[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  out.append(digits, width);
}

}  // namespace

void append_iso_date(const CalendarDate& date, std::string& out) {
  append_number(date.year, 4, out);
  out.push_back('-');
  append_number(date.month, 2, out);
  out.push_back('-');
  append_number(date.day, 2, out);
}

std::string_view date_as_written(const LedgerEntry& entry) {
  return entry.date_text.empty() ? std::string_view("none") : entry.date_text;
}

void append_no_amount_comment(const LedgerEntry& entry, std::string& out) {
  out.append("; no amount: ");
  out.append(date_as_written(entry));
  out.push_back(' ');
  out.append(entry.description);
  if (!entry.not_added.empty()) {
    out.push_back(' ');
    out.append(entry.not_added);
  }
  out.append("\n\n");
}

std::unique_ptr<ExportFormat> export_format_named(std::string_view name) {
  if (name == "csv") return csv_format();
  if (name == "journal") return journal_format();
  if (name == "beancount") return beancount_format();
  return nullptr;
}

}  // namespace inkwick::cli
