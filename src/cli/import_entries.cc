#include "cli/import_entries.h"

#include <algorithm>
#include <cstring>

#include "cli/add_command.h"
#include "ledger/entries.h"
#include "text/utf8.h"

namespace inkwick::cli {

/// A statement's dates are written out in full before they are checked, so
/// no date of a row is read relative to today.
constexpr platform::CalendarDay kStatementDay{};
namespace {

constexpr char kAmountMark = '$';
/// The bits of the hash filter: 2^20, 128 KiB, which a cache holds.
constexpr std::size_t kHashBits = std::size_t{1} << 20;

bool is_control(std::string_view character) {
  if (character.size() == 1) {
    const unsigned byte = static_cast<unsigned char>(character.front());
    return byte < 0x20 || byte == 0x7F;
  }
  // U+0080 to U+009F, the control characters beyond ASCII.
  return character.size() == 2 && character[0] == '\xC2' && static_cast<unsigned char>(character[1]) < 0xA0;
}

void trim_end(std::string& text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
}

/// A statement that lists its newest row first is read from its end.
void put_oldest_first(std::vector<StatementRow>& rows) {
  if (rows.size() > 1 && rows.back().date < rows.front().date) std::reverse(rows.begin(), rows.end());
  std::stable_sort(rows.begin(), rows.end(),
                   [](const StatementRow& a, const StatementRow& b) { return a.date < b.date; });
}

}  // namespace

std::string entry_description(std::string_view description) {
  std::string kept;
  kept.reserve(description.size());
  while (!description.empty()) {
    const std::size_t length = text::first_character_length(description);
    const std::string_view character = description.substr(0, length);
    description.remove_prefix(length);
    if (character.front() == kAmountMark) continue;
    if (character.front() == ' ' || is_control(character)) {
      if (!kept.empty() && kept.back() != ' ') kept.push_back(' ');
      continue;
    }
    kept.append(character);
  }
  trim_end(kept);
  kept.resize(text::truncate_to_characters(kept, ledger::kLongestDescription).size());
  trim_end(kept);
  return kept;
}

ImportLines compose_import_lines(std::vector<StatementRow> rows) {
  put_oldest_first(rows);
  ImportLines composed;
  composed.lines.reserve(rows.size());
  for (const StatementRow& row : rows) {
    const std::string date = row.date.as_entered();
    const std::string description = entry_description(row.description);
    CheckedEntry entry = check_entry(date, description, row.amount, false, kStatementDay);
    bool to_confirm = false;
    if (entry.line.empty()) {
      // Accepted once confirmed: the dialogue would ask about its amount.
      CheckedEntry confirmed = check_entry(date, description, row.amount, true, kStatementDay);
      if (confirmed.line.empty()) {
        composed.problem = std::move(confirmed.problem);
        composed.problem_line = row.line;
        composed.lines.clear();
        return composed;
      }
      entry = std::move(confirmed);
      to_confirm = true;
    }
    composed.lines.push_back({std::move(entry.line), row.line, to_confirm, row.amount});
  }
  return composed;
}

LinesAlreadyThere::LinesAlreadyThere(const std::vector<ImportLine>& lines) : hashes_(kHashBits / 64) {
  held_.reserve(lines.size());
  for (const ImportLine& line : lines) {
    held_.emplace(line.line, 0);
    longest_ = std::max(longest_, line.line.size());
    const std::size_t bit = held_.hash_function()(line.line) % kHashBits;
    hashes_[bit / 64] |= std::uint64_t{1} << (bit % 64);
  }
}

void LinesAlreadyThere::count(std::string_view line) {
  if (line.size() > longest_) return;
  const std::size_t bit = held_.hash_function()(line) % kHashBits;
  if ((hashes_[bit / 64] >> (bit % 64) & 1) == 0) return;
  if (const auto found = held_.find(line); found != held_.end()) ++found->second;
}

void LinesAlreadyThere::read(std::string_view piece) {
  while (!piece.empty()) {
    const char* end = static_cast<const char*>(std::memchr(piece.data(), '\n', piece.size()));
    if (end == nullptr) {
      // A line that goes on in the next piece; one longer than any import
      // line can hold none of them.
      if (carried_.size() + piece.size() > longest_) {
        carried_too_long_ = true;
      } else {
        carried_.append(piece);
      }
      return;
    }
    const std::string_view line = piece.substr(0, static_cast<std::size_t>(end - piece.data()));
    piece.remove_prefix(line.size() + 1);
    if (carried_.empty() && !carried_too_long_) {
      count(line);
      continue;
    }
    if (!carried_too_long_ && carried_.size() + line.size() <= longest_) count(carried_.append(line));
    carried_.clear();
    carried_too_long_ = false;
  }
}

void LinesAlreadyThere::finish() {
  if (!carried_.empty() && !carried_too_long_) count(carried_);
  carried_.clear();
  carried_too_long_ = false;
}

std::vector<bool> LinesAlreadyThere::new_lines(const std::vector<ImportLine>& lines) {
  std::vector<bool> fresh(lines.size(), true);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::size_t& there = held_.at(lines[i].line);
    if (there > 0) {
      --there;
      fresh[i] = false;
    }
  }
  return fresh;
}

}  // namespace inkwick::cli
