/*
 * Writes the recorded ledgers, or one ledger's entries with their subtotal, as a JSON document.
 * Both commands build text in a string, put the separator before each item rather than after it,
 * and hand the string to the console whenever it passes the piece size, so memory does not grow
 * with the number of items. Brackets are closed only once reading has succeeded.
 */
#include "cli/json_output.h"

#include <string_view>

#include "amounts/amount_scan.h"
#include "amounts/subtotal.h"
#include "cli/json_text.h"
#include "cli/ledger_choice.h"
#include "storage/ledger_entries.h"
#include "storage/read_ahead.h"

namespace inkwick::cli {
namespace {

/// Output is handed to the console in pieces of about this size.
constexpr std::size_t kOutputPiece = 1 << 16;

constexpr std::string_view kNull = "null";

// `present` alone decides: an empty value that is present is written as "", not null.
void append_json_field_or_null(std::string& out, std::string_view name, std::string_view value, bool present) {
  append_json_string(out, name);
  out.push_back(':');
  if (present) {
    append_json_string(out, value);
  } else {
    out.append(kNull);
  }
}

void append_entry(std::string& out, const storage::LedgerEntry& entry) {
  out.push_back('{');
  // A date that was written but is no real date still appears here as text, while iso_date is null
  // for it.
  append_json_field_or_null(out, "date", entry.date_text, entry.date_kind != storage::DateKind::none);
  out.push_back(',');
  append_json_field_or_null(out, "iso_date", entry.iso_date, entry.date_kind == storage::DateKind::dated);
  out.push_back(',');
  append_json_field(out, "description", entry.description);
  out.push_back(',');
  append_json_field_or_null(out, "amount", entry.amount, entry.has_amount);
  out.push_back(',');
  append_json_field_or_null(out, "not_added", entry.not_added, !entry.not_added.empty());
  out.push_back('}');
}

/// Hands `out` to the console once it has grown past a piece.
void pass_on_when_full(std::string& out, platform::Console& console) {
  // Checked only between items, so the string may exceed the piece size by the last item.
  if (out.size() < kOutputPiece) return;
  console.write(out);
  out.clear();
}

}  // namespace

std::error_code list_as_json(platform::FileSystem& files, platform::Console& console) {
  std::string out = "[";
  std::size_t number = 0;
  const std::error_code error = read_recorded_ledgers(files, [&](const storage::LedgerRecord& record) {
    out.append(number == 0 ? "\n{" : ",\n{");
    // The number is raised for damaged records too, so it stays the record's position in the file,
    // which is what choose_ledger counts.
    out.append("\"number\":").append(std::to_string(++number)).push_back(',');
    append_json_field(out, "name", record.name);
    out.push_back(',');
    append_json_field_or_null(out, "address", record.damaged ? std::string() : files.shown_address(record.full_address()),
                              !record.damaged);
    out.push_back('}');
    pass_on_when_full(out, console);
    // True asks for the next record; false would end the list early.
    return true;
  });
  if (error) return error;
  // With no record the output is "[]" on one line; otherwise the bracket gets a line of its own.
  out.append(number == 0 ? "]\n" : "\n]\n");
  console.write(out);
  console.flush();
  return {};
}

std::error_code view_as_json(platform::FileSystem& files, platform::Console& console, const std::string& full_address) {
  const platform::Opened<platform::InputFile> opened = files.open_for_reading(full_address);
  // Nothing has been written yet, so a ledger that cannot be opened leaves the output empty.
  if (!opened.file) return opened.error;
  std::string out = "{";
  append_json_field(out, "address", files.shown_address(full_address));
  out.append(",\"entries\":[");
  bool first = true;
  // The subtotal is the view's own; the entries' amounts are those the
  // exports write, which add up to it.
  amounts::Subtotal subtotal;
  amounts::AmountScanner scanner(amounts::AmountAdder{subtotal});
  storage::LedgerEntryReader reader([&](const storage::LedgerEntry& entry) {
    out.append(first ? "\n" : ",\n");
    first = false;
    append_entry(out, entry);
    pass_on_when_full(out, console);
  });
  // Each piece goes to both consumers in one pass over the file: the scanner feeds the subtotal,
  // the reader calls back with entries.
  const std::error_code error = storage::for_each_piece_reading_ahead(*opened.file, [&](std::string_view piece) {
    scanner.scan(piece);
    reader.read(piece);
  });
  if (error) {
    console.write(out);
    console.flush();
    return error;
  }
  // Both must finish before the array is closed: the reader may still hand over an entry, which
  // changes `first`, and the subtotal is read just after.
  scanner.finish();
  reader.finish();
  out.append(first ? "]," : "\n],");
  append_json_field(out, "subtotal", subtotal.text());
  out.append(",\"left_out\":").append(std::to_string(subtotal.left_out())).append("}\n");
  console.write(out);
  console.flush();
  return {};
}

}  // namespace inkwick::cli
