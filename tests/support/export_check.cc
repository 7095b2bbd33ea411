#include "support/export_check.h"

#include <cstddef>
#include <cstdint>
#include <random>
#include <sstream>
#include <vector>

#include "amounts/amount_scan.h"
#include "amounts/subtotal.h"
#include "cli/export_formats.h"
#include "platform/text_mode.h"
#include "storage/ledger_entries.h"
#include "support/exact_decimal.h"

namespace inkwick::testing {
namespace {

/// An entry with its text copied, so that it outlives the reader's call.
struct Entry {
  storage::DateKind date_kind;
  std::string iso_date, date_text, description;
  bool plain_description;
  bool has_amount;
  std::string amount, not_added;

  bool operator==(const Entry&) const = default;
};

/// A field as a fault shows it: its first 60 bytes, and how long it is beyond them.
std::string shown(const std::string& text) {
  constexpr std::size_t kShown = 60;
  if (text.size() <= kShown) return text;
  return text.substr(0, kShown) + "... (" + std::to_string(text.size()) + " bytes)";
}

std::ostream& operator<<(std::ostream& out, const Entry& e) {
  return out << static_cast<int>(e.date_kind) << " [" << e.iso_date << "] [" << shown(e.date_text) << "] ["
             << shown(e.description) << "] " << e.plain_description << " " << e.has_amount << " ["
             << shown(e.amount) << "] [" << shown(e.not_added) << "]";
}

Entry copied(const storage::LedgerEntry& e) {
  return {e.date_kind,         std::string(e.iso_date), std::string(e.date_text), std::string(e.description),
          e.plain_description, e.has_amount,            std::string(e.amount),    std::string(e.not_added)};
}

/// The sizes of the pieces a text is handed over in; the last one runs to the end.
using Pieces = std::vector<std::size_t>;

template <typename Take>
void in_pieces(std::string_view text, const Pieces& pieces, Take take) {
  for (const std::size_t size : pieces) {
    if (text.empty()) return;
    take(text.substr(0, size));
    text.remove_prefix(std::min(size, text.size()));
  }
  if (!text.empty()) take(text);
}

std::vector<Entry> entries_of(std::string_view text, const Pieces& pieces) {
  std::vector<Entry> entries;
  storage::LedgerEntryReader reader([&entries](const storage::LedgerEntry& e) { entries.push_back(copied(e)); });
  in_pieces(text, pieces, [&reader](std::string_view piece) { reader.read(piece); });
  reader.finish();
  return entries;
}

/// The entries of a ledger's bytes as stored, read as such.
std::vector<Entry> stored_entries_of(std::string_view stored, const Pieces& pieces) {
  std::vector<Entry> entries;
  storage::LedgerEntryReader reader([&entries](const storage::LedgerEntry& e) { entries.push_back(copied(e)); });
  in_pieces(stored, pieces, [&reader](std::string_view piece) { reader.read_stored(piece); });
  reader.finish_stored();
  return entries;
}

/// What the whole-file loader hands on of stored bytes: text mode's text,
/// with a line end after a last line that has none.
std::string loaded_text(std::string_view stored) {
  std::string text(stored);
  text.resize(platform::drop_carriage_returns_before_line_feeds(text));
  if (!text.empty() && text.back() != '\n') text.push_back('\n');
  return text;
}

/// The subtotal as the view adds it up, the text coming in the same pieces.
amounts::Subtotal view_subtotal(std::string_view text, const Pieces& pieces) {
  amounts::Subtotal subtotal;
  amounts::AmountScanner scanner(amounts::AmountAdder{subtotal});
  in_pieces(text, pieces, [&scanner](std::string_view piece) { scanner.scan(piece); });
  scanner.finish();
  return subtotal;
}

Pieces random_pieces(std::size_t text_size, std::uint64_t seed) {
  std::mt19937_64 random(seed);
  Pieces pieces;
  for (std::size_t total = 0; total < text_size;) {
    // Mostly small pieces, some about the size of a long line.
    const std::size_t most = random() % 4 == 0 ? 9000 : (random() % 2 == 0 ? 16 : 300);
    const std::size_t size = 1 + random() % most;
    pieces.push_back(size);
    total += size;
  }
  return pieces;
}

/// The text of each line with its line feed (the last may have none).
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size() - 1);
    lines.push_back(text.substr(0, end + 1));
    text.remove_prefix(end + 1);
  }
  return lines;
}

/// Whether `text` is an amount as the exports write it: "-12.50", "0.125".
bool is_exported_amount(std::string_view text) {
  if (text.starts_with('-')) text.remove_prefix(1);
  const std::size_t point = text.find('.');
  if (point == 0 || point == std::string_view::npos || text.size() - point - 1 < 2) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i != point && (text[i] < '0' || text[i] > '9')) return false;
  }
  return true;
}

/// Whether the beancount tools read the number: below 10^26, with at most
/// 28 significant digits as written.
bool beancount_reads(std::string_view amount) {
  if (amount.starts_with('-')) amount.remove_prefix(1);
  const std::size_t point = amount.find('.');
  std::size_t first = 0;
  while (first < amount.size() && (amount[first] == '0' || amount[first] == '.')) ++first;
  if (first == amount.size()) return true;
  std::size_t whole = 0;
  std::size_t significant = 0;
  for (std::size_t i = first; i < amount.size(); ++i) {
    if (i == point) continue;
    ++significant;
    if (i < point) ++whole;
  }
  return whole <= 26 && significant <= 28;
}

class Faults {
 public:
  template <typename... Parts>
  void add(const Parts&... parts) {
    if (count_++ >= 20) return;
    ((text_ << parts), ...);
    text_ << '\n';
  }
  [[nodiscard]] std::string text() const { return text_.str(); }

 private:
  std::ostringstream text_;
  int count_ = 0;
};

/// Adds an amount a format wrote to its sum. A line's amounts can add up to
/// more digits than the view takes of one amount: the sum has no limit.
void add_written(std::string_view format, std::string_view amount, Decimal& sum, Faults& faults) {
  if (!is_exported_amount(amount)) {
    faults.add(format, " writes the amount [", amount, "]");
    return;
  }
  sum = plus(sum, parse_decimal(amount));
}

std::string export_in(std::string_view format_name, std::string_view text) {
  const auto format = cli::export_format_named(format_name);
  cli::ExportText out(1 << 12);
  format->begin(out, "inkwick");
  storage::LedgerEntryReader reader([&](const storage::LedgerEntry& entry) { format->entry(entry, out); });
  reader.read(text);
  reader.finish();
  return std::string(out.text());
}

/// The sum of the amount column of an RFC 4180 export.
Decimal csv_sum(std::string_view csv, std::size_t entries, Faults& faults) {
  Decimal sum;
  std::vector<std::vector<std::string>> rows(1);
  rows.back().emplace_back();
  bool quoted = false;
  for (std::size_t i = 0; i < csv.size(); ++i) {
    const char c = csv[i];
    std::string& field = rows.back().back();
    if (quoted) {
      if (c != '"') {
        field.push_back(c);
      } else if (i + 1 < csv.size() && csv[i + 1] == '"') {
        field.push_back('"');
        ++i;
      } else {
        quoted = false;
      }
    } else if (c == '"' && field.empty()) {
      quoted = true;
    } else if (c == ',') {
      rows.back().emplace_back();
    } else if (c == '\r' && i + 1 < csv.size() && csv[i + 1] == '\n') {
      ++i;
      if (i + 1 < csv.size()) rows.emplace_back(1);
    } else if (c == '"' || c == '\r' || c == '\n') {
      faults.add("CSV: a bare ", static_cast<int>(c), " at byte ", i);
    } else {
      field.push_back(c);
    }
  }
  if (quoted) faults.add("CSV: a quoted field does not end");
  if (rows.size() != entries + 1) faults.add("CSV: ", rows.size() - 1, " rows for ", entries, " entries");
  for (const auto& row : rows) {
    if (row.size() != 3) {
      faults.add("CSV: a row of ", row.size(), " fields");
    } else if (&row != &rows.front() && !row[2].empty()) {
      add_written("CSV", row[2], sum, faults);
    }
  }
  return sum;
}

/// The sum of the expense postings of the journal export.
Decimal journal_sum(std::string_view journal, Faults& faults) {
  constexpr std::string_view kPosting = "    expenses:inkwick  $";
  Decimal sum;
  if (journal.find('\r') != std::string_view::npos) faults.add("journal: a carriage return");
  for (const std::string_view line : lines_of(journal)) {
    if (line.starts_with(kPosting)) {
      add_written("journal", line.substr(kPosting.size(), line.size() - kPosting.size() - 1), sum, faults);
    }
  }
  return sum;
}

/// The sum of the expense postings of the beancount export, and of the
/// amounts it keeps in "not-added" because the tools cannot read them.
Decimal beancount_sum(std::string_view beancount, Faults& faults) {
  constexpr std::string_view kPosting = "  Expenses:Inkwick  ";
  constexpr std::string_view kPostingEnd = " USD\n";
  constexpr std::string_view kNotAdded = "  not-added: \"";
  Decimal sum;
  const std::vector<std::string_view> lines = lines_of(beancount);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (line.starts_with(kPosting) && line.ends_with(kPostingEnd)) {
      const std::string_view amount = line.substr(kPosting.size(), line.size() - kPosting.size() - kPostingEnd.size());
      if (!beancount_reads(amount)) faults.add("beancount writes ", amount, ", which its tools cannot read");
      add_written("beancount", amount, sum, faults);
    } else if (line.starts_with(kNotAdded) && line.ends_with("\"\n") && i + 1 < lines.size() && lines[i + 1] == "\n") {
      // A transaction without postings: its amount is the last one noted.
      const std::string_view note = line.substr(0, line.size() - 2);
      const std::string_view amount = note.substr(note.rfind('$') + 1);
      if (beancount_reads(amount)) faults.add("beancount leaves out ", amount, ", which its tools read");
      add_written("beancount (noted)", amount, sum, faults);
    }
  }
  return sum;
}

}  // namespace

std::string export_faults(std::string_view ledger_text) {
  // FNV-1a of the text.
  std::uint64_t seed = 0xCBF29CE484222325ULL;
  for (const char c : ledger_text) seed = (seed ^ static_cast<unsigned char>(c)) * 0x100000001B3ULL;
  Faults faults;
  const Pieces whole{ledger_text.size()};
  const Pieces bytes(ledger_text.size(), 1);
  const Pieces random = random_pieces(ledger_text.size(), seed);

  // The same entries however the text comes.
  const std::vector<Entry> entries = entries_of(ledger_text, whole);
  for (const auto& [name, pieces] : {std::pair{"byte by byte", &bytes}, std::pair{"in random pieces", &random}}) {
    const std::vector<Entry> other = entries_of(ledger_text, *pieces);
    if (other.size() != entries.size()) {
      faults.add(other.size(), " entries read ", name, ", ", entries.size(), " in one piece");
      continue;
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (other[i] != entries[i]) {
        faults.add("entry ", i, " read ", name, ": ", other[i], "\n  in one piece: ", entries[i]);
      }
    }
  }

  // Taken as the bytes of a stored ledger, the text reads as stored as the
  // loader's text of it reads, however the bytes come.
  {
    const std::string text = loaded_text(ledger_text);
    const std::vector<Entry> expected = entries_of(text, {text.size()});
    for (const auto& [name, pieces] :
         {std::pair{"in one piece", &whole}, std::pair{"byte by byte", &bytes}, std::pair{"in random pieces", &random}}) {
      const std::vector<Entry> stored = stored_entries_of(ledger_text, *pieces);
      if (stored.size() != expected.size()) {
        faults.add(stored.size(), " entries read as stored ", name, ", ", expected.size(), " as text");
        continue;
      }
      for (std::size_t i = 0; i < expected.size(); ++i) {
        if (stored[i] != expected[i]) {
          faults.add("entry ", i, " read as stored ", name, ": ", stored[i], "\n  as text: ", expected[i]);
        }
      }
    }
  }

  // Each line's entry holds what the view adds for that line.
  {
    std::vector<Entry> line_entries;
    storage::LedgerEntryReader reader(
        [&line_entries](const storage::LedgerEntry& e) { line_entries.push_back(copied(e)); });
    const std::vector<std::string_view> lines = lines_of(ledger_text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      line_entries.clear();
      reader.read(lines[i]);
      if (i + 1 == lines.size()) reader.finish();
      const amounts::Subtotal adds = view_subtotal(lines[i], {lines[i].size()});
      if (line_entries.size() > 1) {
        faults.add("line ", i + 1, " gives ", line_entries.size(), " entries");
        continue;
      }
      if (line_entries.empty()) {
        if (adds.text() != "0" || adds.left_out() != 0) faults.add("line ", i + 1, " holds amounts but gives no entry");
        continue;
      }
      const Entry& entry = line_entries.front();
      const std::string exported = entry.has_amount ? as_subtotal(parse_decimal(entry.amount)) : "0";
      if (entry.has_amount && !is_exported_amount(entry.amount)) faults.add("line ", i + 1, ": [", entry.amount, "]");
      if (exported != adds.text()) {
        faults.add("line ", i + 1, ": the entry's amount is [", entry.amount, "], the view adds ", adds.text());
      }
      if (adds.left_out() != 0 && entry.not_added.find('$') == std::string::npos) {
        faults.add("line ", i + 1, ": the amounts the view leaves out are not noted: [", entry.not_added, "]");
      }
    }
  }

  // Every format's amounts add up to the view's subtotal.
  const std::string subtotal = view_subtotal(ledger_text, random).text();
  const std::string whole_subtotal = view_subtotal(ledger_text, whole).text();
  if (subtotal != whole_subtotal) {
    faults.add("the view's subtotal is ", subtotal, " in pieces, ", whole_subtotal, " whole");
  }
  const auto compare = [&](std::string_view format, const Decimal& sum) {
    if (as_subtotal(sum) != subtotal) {
      faults.add(format, " adds up to ", as_subtotal(sum), ", the view's subtotal is ", subtotal);
    }
  };
  compare("CSV", csv_sum(export_in("csv", ledger_text), entries.size(), faults));
  compare("journal", journal_sum(export_in("journal", ledger_text), faults));
  compare("beancount", beancount_sum(export_in("beancount", ledger_text), faults));
  return faults.text();
}

}  // namespace inkwick::testing
