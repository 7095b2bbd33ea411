#include "cli/import_entries.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "cli/add_command.h"
#include "ledger/entries.h"
#include "text/utf8.h"

namespace inkwick::cli {

/// A statement's dates are written out in full before they are checked, so
/// no date of a row is read relative to today.
constexpr platform::CalendarDay kStatementDay{};
namespace {

constexpr char kAmountMark = '$';
/// The bits of the filter for each distinct import line, at least: with two
/// bits a line, one ledger line in a hundred or so passes it by chance.
constexpr std::size_t kFilterBitsPerLine = 16;
/// The filter's size, from 8 KiB to 2 MiB, which a cache holds.
constexpr std::size_t kFewestFilterBits = std::size_t{1} << 16;
constexpr std::size_t kMostFilterBits = std::size_t{1} << 24;

/// The smallest power of two that is `least` or more.
std::size_t power_of_two_from(std::size_t least) {
  std::size_t power = 1;
  while (power < least) power <<= 1;
  return power;
}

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

LinesAlreadyThere::LinesAlreadyThere(const std::vector<ImportLine>& lines) {
  slot_mask_ = power_of_two_from(2 * lines.size() + 2) - 1;
  slots_.assign(slot_mask_ + 1, 0);
  const std::size_t filter_bits =
      std::clamp(power_of_two_from(kFilterBitsPerLine * lines.size()), kFewestFilterBits, kMostFilterBits);
  filter_mask_ = filter_bits - 1;
  filter_.assign(filter_bits / 64, 0);
  held_.reserve(lines.size());
  for (const ImportLine& line : lines) {
    const std::size_t hash = std::hash<std::string_view>()(line.line);
    if (find(line.line, hash) != nullptr) continue;
    std::size_t slot = hash & slot_mask_;
    while (slots_[slot] != 0) slot = (slot + 1) & slot_mask_;
    held_.push_back({line.line, hash, 0});
    slots_[slot] = static_cast<std::uint32_t>(held_.size());
    for (const std::size_t bit : {hash & filter_mask_, (hash >> 32 ^ hash >> 11) & filter_mask_}) {
      filter_[bit / 64] |= std::uint64_t{1} << (bit % 64);
    }
    longest_ = std::max(longest_, line.line.size());
  }
}

bool LinesAlreadyThere::may_hold(std::size_t hash) const {
  const std::size_t first = hash & filter_mask_;
  const std::size_t second = (hash >> 32 ^ hash >> 11) & filter_mask_;
  return (filter_[first / 64] >> (first % 64) & filter_[second / 64] >> (second % 64) & 1) != 0;
}

LinesAlreadyThere::Held* LinesAlreadyThere::find(std::string_view line, std::size_t hash) {
  for (std::size_t slot = hash & slot_mask_; slots_[slot] != 0; slot = (slot + 1) & slot_mask_) {
    Held& held = held_[slots_[slot] - 1];
    if (held.hash == hash && held.line == line) return &held;
  }
  return nullptr;
}

void LinesAlreadyThere::count(std::string_view line) {
  if (line.size() > longest_) return;
  const std::size_t hash = std::hash<std::string_view>()(line);
  if (!may_hold(hash)) return;
  if (Held* held = find(line, hash)) ++held->count;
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
    Held* held = find(lines[i].line, std::hash<std::string_view>()(lines[i].line));
    if (held->count > 0) {
      --held->count;
      fresh[i] = false;
    }
  }
  return fresh;
}

}  // namespace inkwick::cli
