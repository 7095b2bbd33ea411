#include "cli/export_formats.h"

namespace inkwick::cli {

std::string_view date_as_written(const LedgerEntry& entry) {
  return entry.date_text.empty() ? std::string_view("none") : entry.date_text;
}

void append_no_amount_comment(const LedgerEntry& entry, ExportText& out) {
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
