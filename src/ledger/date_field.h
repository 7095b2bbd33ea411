// The date of one entry as the user typed it, and the check that every
// position of an MM/DD/YY date holds what it should.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "shell/dialogue.h"

namespace inkwick::ledger {

/// A 9-character date field. It is cleared once at the start of each entry;
/// a later answer within the same entry is written over it from the first
/// position, so a shorter re-entry leaves the end of an earlier, longer
/// answer behind its own end, where the date check still sees it. Each
/// position holds one character (text/utf8.h), however many bytes it takes.
class DateField {
 public:
  /// The most characters a date answer may have.
  static constexpr std::size_t kCapacity = 9;

  /// Every position back to the text end.
  void clear() { cells_.fill(std::string()); }

  /// Writes `answer` (at most kCapacity characters) from the first position
  /// and ends the text after it; later positions keep what they held.
  void write(std::string_view answer);

  /// The text up to its end.
  [[nodiscard]] std::string text() const;

  /// The character position `i` holds; empty for the text end.
  [[nodiscard]] std::string_view at(std::size_t i) const { return cells_.at(i); }

 private:
  std::array<std::string, kCapacity + 1> cells_{};
};

/// Checks positions 0 to 7 against MM/DD/YY, in order, and prints one message
/// for every position that fails; never stops early. Returns whether every
/// position passed.
bool date_passes_check(shell::Dialogue& dialogue, const DateField& date);

/// The same check, with each message handed to `say` instead of printed.
bool date_passes_check(const DateField& date, const std::function<void(std::string_view)>& say);

}  // namespace inkwick::ledger
