/*
 * Finds the lines of a ledger's bytes that count as entries, and cuts or replaces such lines.
 * numbered_entries feeds a LedgerEntryReader one line at a time and keeps the offsets of the lines
 * it reports as entries. The other line functions work by these offsets, which hold only for the
 * very bytes they were taken from.
 */
#include "cli/numbered_entries.h"

#include <charconv>
#include <string>

#include "storage/ledger_entries.h"

namespace inkwick::cli {
namespace {

constexpr std::string_view kNotAWholeNumber = "N is not a whole number: ";

}  // namespace

std::vector<StoredLine> numbered_entries(std::string_view stored) {
  std::vector<StoredLine> entries;
  bool found = false;
  // found is cleared before each line and tested right after it, which relies on the reader
  // reporting an entry before read returns.
  storage::LedgerEntryReader reader([&found](const storage::LedgerEntry&) { found = true; });
  std::string line_text;
  std::size_t start = 0;
  while (start < stored.size()) {
    const std::size_t feed = stored.find('\n', start);
    StoredLine line;
    line.start = start;
    if (feed == std::string_view::npos) {
      line.length = stored.size() - start;
      line.end = stored.size();
    } else {
      line.length = feed - start;
      // For "a\r\n" at 0, feed is 2, length drops to 1 and end is 3.
      if (line.length > 0 && stored[feed - 1] == '\r') --line.length;
      line.end = feed + 1;
    }
    // The line as the export reads it, with the line feed it adds to a last
    // line without one.
    line_text.assign(stored.substr(line.start, line.length)).push_back('\n');
    found = false;
    reader.read(line_text);
    if (found) entries.push_back(line);
    start = line.end;
  }
  reader.finish();
  return entries;
}

std::string_view text_of(std::string_view stored, const StoredLine& line) {
  return stored.substr(line.start, line.length);
}

std::string without_line(std::string_view stored, const StoredLine& line) {
  std::string rest(stored.substr(0, line.start));
  rest.append(stored.substr(line.end));
  return rest;
}

std::string with_line_replaced(std::string_view stored, const StoredLine& line, std::string_view text) {
  std::string changed(stored.substr(0, line.start));
  // Goes on from the end of the text, not from line.end, so the old line end is carried over.
  changed.append(text).append(stored.substr(line.start + line.length));
  return changed;
}

bool read_entry_number(std::string_view text, std::size_t& number) {
  // from_chars alone would stop at the first other character and take "12x" as 12.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // A number too large for any ledger still names no entry.
  if (error == std::errc::result_out_of_range) number = static_cast<std::size_t>(-1);
  return error == std::errc() || error == std::errc::result_out_of_range;
}

std::string not_an_entry_number(std::string_view text) {
  std::string problem(kNotAWholeNumber);
  problem.append("'").append(text).append("'");
  return problem;
}

}  // namespace inkwick::cli
