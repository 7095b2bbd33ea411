// Finds the amounts in a ledger's text. Every '$' marks an amount: the
// characters after it, up to kAmountTextLength of them, stopping before a
// line feed or a capital 'N'. The character the copy stopped at is looked at
// again (a '$' there starts the next amount); characters that were copied are
// not. The text can come in pieces of any size, split anywhere.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>

#include "ledger/amount_value.h"

namespace inkwick::ledger {

class AmountScanner {
 public:
  /// Receives the text of each amount found (1 to kAmountTextLength
  /// characters); a '$' with nothing to copy after it gives none.
  using AmountFound = std::function<void(std::string_view amount_text)>;

  explicit AmountScanner(AmountFound found) : found_(std::move(found)) {}

  /// Scans the next piece of the text.
  void scan(std::string_view piece);

  /// Ends the text: an amount still being copied is handed on as it stands.
  void finish();

 private:
  /// Reads the amounts that stand whole in [at, end) where they stand;
  /// returns where the rest of the piece is to be scanned from.
  const char* scan_in_place(const char* at, const char* end);
  /// Copies an amount that may go on past the end of the piece; returns the
  /// character to look at next (the stop character) or `end`.
  const char* copy_amount(const char* at, const char* end);
  void end_amount();

  AmountFound found_;
  std::array<char, kAmountTextLength> text_{};
  std::size_t copied_ = 0;
  bool copying_ = false;
};

}  // namespace inkwick::ledger
