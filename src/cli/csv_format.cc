// CSV: one row per entry. The date column holds the ISO 8601 date, is empty
// for an entry without a date, and holds a date that is not a date as it is
// written. The amount column is empty when the view adds no amount of the
// entry (not given, or too large or finely divided to add).
#include "cli/export_formats.h"

namespace inkwick::cli {
namespace {

constexpr std::string_view kHeaderRow = "date,description,amount\r\n";
constexpr std::string_view kRowEnd = "\r\n";

bool needs_quotes(std::string_view text) { return text.find_first_of(",\"\r\n") != std::string_view::npos; }

void append_field(std::string_view text, ExportText& out) {
  if (!needs_quotes(text)) {
    out.append(text);
    return;
  }
  out.push_back('"');
  for (const char c : text) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
}

class CsvFormat final : public ExportFormat {
 public:
  void begin(ExportText& out, std::string_view /*ledger_name*/) override { out.append(kHeaderRow); }

  void entry(const storage::LedgerEntry& entry, ExportText& out) override {
    if (entry.date_kind == storage::DateKind::dated && entry.plain_description) {
      // The usual row: every field as it stands.
      char* at = out.room_for(entry.iso_date.size() + entry.description.size() + entry.amount.size() + 4);
      at = put(at, entry.iso_date);
      *at++ = ',';
      at = put(at, entry.description);
      *at++ = ',';
      if (entry.has_amount) at = put(at, entry.amount);
      out.end_at(put(at, kRowEnd));
      return;
    }
    if (entry.date_kind == storage::DateKind::dated) {
      out.append(entry.iso_date);
    } else {
      append_field(entry.date_text, out);
    }
    out.push_back(',');
    if (entry.plain_description) {
      out.append(entry.description);
    } else {
      append_field(entry.description, out);
    }
    out.push_back(',');
    if (entry.has_amount) out.append(entry.amount);
    out.append(kRowEnd);
  }
};

}  // namespace

std::unique_ptr<ExportFormat> csv_format() { return std::make_unique<CsvFormat>(); }

}  // namespace inkwick::cli
