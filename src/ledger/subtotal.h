// The subtotal of a ledger: its amounts added exactly, as decimals.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "ledger/amount_value.h"
#include "ledger/decimal_magnitude.h"

namespace inkwick::ledger {

/// Amounts are added exactly when their value, written out in plain decimal,
/// has at most this many digits before the point ...
inline constexpr std::int64_t kMostWholeDigits = 30;
/// ... and at most this many after it. Only an amount with an exponent can
/// go beyond; such an amount is left out of the subtotal and counted.
inline constexpr std::int64_t kMostFractionDigits = 30;

class Subtotal {
 public:
  /// Adds `amount` exactly, or counts it as left out when it is beyond the
  /// digits above.
  void add(const AmountValue& amount) {
    // Amounts as the entry dialogue writes them go into one 64-bit word per
    // sign and count of decimal places; the words move into the exact sums
    // long before they could overflow.
    if (amount.power <= 0 && amount.power > -kGatheredScales) {
      (amount.negative ? taken_by_scale_ : added_by_scale_)[static_cast<std::size_t>(-amount.power)] += amount.digits;
      if (++gathered_ == kMostGathered) settle();
      return;
    }
    add_exactly(amount);
  }

  /// The sum in plain decimal with all its digits, a leading "-" when it is
  /// negative, no trailing zeros after the point and no point at the end:
  /// "145.5", "100", "0", "-3.25".
  [[nodiscard]] std::string text() const;

  /// How many amounts were too large or too finely divided to be added.
  [[nodiscard]] std::size_t left_out() const { return left_out_; }

 private:
  /// Amounts with 0 to 9 decimal places are gathered ...
  static constexpr std::int64_t kGatheredScales = 10;
  /// ... this many at most (each is below 10^10, so a word holds them).
  static constexpr std::size_t kMostGathered = 1'000'000'000;

  void add_exactly(const AmountValue& amount);
  /// Moves the gathered words into the exact sums.
  void settle();

  DecimalMagnitude added_;  ///< the sum of the positive amounts
  DecimalMagnitude taken_;  ///< the sum of the negative amounts, without sign
  std::array<std::uint64_t, kGatheredScales> added_by_scale_{};
  std::array<std::uint64_t, kGatheredScales> taken_by_scale_{};
  std::size_t gathered_ = 0;
  std::size_t left_out_ = 0;
};

}  // namespace inkwick::ledger
