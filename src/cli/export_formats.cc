/*
 * Holds what the export formats share: looking one up by name, and writing text so that it cannot
 * break out of its line.
 */
#include "cli/export_formats.h"

namespace inkwick::cli {

void append_on_one_line(std::string_view text, ExportText& out) {
  constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  for (std::size_t cr = text.find('\r'); cr != std::string_view::npos; cr = text.find('\r')) {
    out.append(text.substr(0, cr));
    out.append(kReplacement);
    // Drops the carriage return as well, so the next search starts after it: "a\rb" becomes "a",
    // U+FFFD, "b".
    text.remove_prefix(cr + 1);
  }
  out.append(text);
}

std::string_view date_as_written(const storage::LedgerEntry& entry) {
  return entry.date_text.empty() ? std::string_view("none") : entry.date_text;
}

void append_no_amount_comment(const storage::LedgerEntry& entry, ExportText& out) {
  out.append("; no amount: ");
  append_on_one_line(date_as_written(entry), out);
  out.push_back(' ');
  append_on_one_line(entry.description, out);
  // Without this text the comment ends after the description, with no trailing space.
  if (!entry.not_added.empty()) {
    out.push_back(' ');
    append_on_one_line(entry.not_added, out);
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
