/*
 * Splits a typed answer into one cell per character and checks the first eight cells against the
 * date pattern. An empty cell ends the text: text() stops there, but the check reads on and so
 * also judges what an earlier, longer answer left behind. Both check overloads run the same loop.
 */
#include "ledger/date_field.h"

#include <string_view>

#include "text/ascii.h"
#include "text/utf8.h"

namespace inkwick::ledger {
namespace {

constexpr std::string_view kMissedSlash = "Error: You missed a slash.\n";
constexpr std::string_view kNotANumber = "Error: You did not use a number\n";

/// The positions of MM/DD/YY that are checked; the ninth character is not.
constexpr std::size_t kCheckedPositions = 8;

bool is_slash_position(std::size_t i) { return i == 2 || i == 5; }
// The size test must come first, as front() on an empty view is undefined; it also turns down
// multi-byte characters.
bool is_digit(std::string_view c) { return c.size() == 1 && text::is_digit(c.front()); }

}  // namespace

void DateField::write(std::string_view answer) {
  std::size_t length = 0;
  while (length < kCapacity && !answer.empty()) {
    const std::size_t bytes = text::first_character_length(answer);
    cells_.at(length++) = std::string(answer.substr(0, bytes));
    answer.remove_prefix(bytes);
  }
  // At most 9 here, the last of the ten cells; characters beyond the ninth are dropped.
  cells_.at(length).clear();
}

std::string DateField::text() const {
  std::string joined;
  for (const std::string& cell : cells_) {
    if (cell.empty()) break;
    joined += cell;
  }
  return joined;
}

bool date_passes_check(shell::Dialogue& dialogue, const DateField& date) {
  return date_passes_check(date, [&dialogue](std::string_view message) { dialogue.say(message); });
}

bool date_passes_check(const DateField& date, const std::function<void(std::string_view)>& say) {
  bool failed = false;
  for (std::size_t i = 0; i < kCheckedPositions; ++i) {
    const std::string_view c = date.at(i);
    // An empty cell is neither slash nor digit, so it fails at either kind of position.
    if (is_slash_position(i) && c != "/") {
      say(kMissedSlash);
      failed = true;
    } else if (!is_slash_position(i) && !is_digit(c)) {
      say(kNotANumber);
      failed = true;
    }
  }
  return !failed;
}

}  // namespace inkwick::ledger
