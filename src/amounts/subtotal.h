// The subtotal of a ledger: its amounts added exactly, as decimals.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "amounts/amount_value.h"
#include "amounts/decimal_magnitude.h"

namespace inkwick::amounts {

/// Amounts are added exactly when their value, written out in plain decimal,
/// has at most this many digits before the point ...
inline constexpr std::int64_t kMostWholeDigits = 30;
/// ... and at most this many after it. Only an amount changed by hand (or
/// kept despite its errors) can go beyond; such an amount is left out of the
/// subtotal and counted.
inline constexpr std::int64_t kMostFractionDigits = 30;

class Subtotal {
 public:
  /// Adds `amount` exactly, or counts it as left out when it is beyond the
  /// digits above.
  void add(const AmountValue& amount) {
    if (amount.power <= 0 && amount.power > -kGatheredScales && amount.digits < kGatheredBelow &&
        amount.fits_one_word()) {
      gather(amount.negative, amount.digits, -amount.power);
      return;
    }
    add_exactly(amount);
  }

  /// Adds what `amount_text` is worth (amount_value); an amount as the entry
  /// dialogue writes it the short way.
  void add_text(std::string_view amount_text) {
    // The usual amount is below 10^8 cents: gathered straight away.
    if (std::uint64_t cents = 0; read_plain_cents(amount_text, cents)) {
      gather(false, cents, 2);
      return;
    }
    add_other_text(amount_text);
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
  /// ... when they are below 10^10, as every amount of up to 10 characters
  /// is, this many at most, so that a word holds them.
  static constexpr std::uint64_t kGatheredBelow = 10'000'000'000;
  static constexpr std::size_t kMostGathered = 1'000'000'000;

  /// Amounts as the entry dialogue writes them go into one 64-bit word per
  /// sign and count of decimal places; the words move into the exact sums
  /// long before they could overflow.
  void gather(bool negative, std::uint64_t digits, std::int64_t places) {
    (negative ? taken_by_scale_ : added_by_scale_)[static_cast<std::size_t>(places)] += digits;
    if (++gathered_ == kMostGathered) settle();
  }
  void add_exactly(const AmountValue& amount);
  /// add_text for any amount but the usual one.
  void add_other_text(std::string_view amount_text);
  /// Moves the gathered words into the exact sums.
  void settle();

  DecimalMagnitude added_;  ///< the sum of the positive amounts
  DecimalMagnitude taken_;  ///< the sum of the negative amounts, without sign
  std::array<std::uint64_t, kGatheredScales> added_by_scale_{};
  std::array<std::uint64_t, kGatheredScales> taken_by_scale_{};
  std::size_t gathered_ = 0;
  std::size_t left_out_ = 0;
};

/// Adds each amount the scanner finds to the subtotal: one that stands whole
/// in a piece of the file straight away, one that runs on over pieces as they
/// come.
class AmountAdder {
 public:
  explicit AmountAdder(Subtotal& subtotal) : subtotal_(subtotal) {}

  void operator()(std::string_view text, bool ends) {
    if (ends && !running_on_) [[likely]] {
      subtotal_.add_text(text);
      return;
    }
    take_piece(text, ends);
  }

 private:
  void take_piece(std::string_view text, bool ends);

  Subtotal& subtotal_;
  AmountReader running_amount_;
  bool running_on_ = false;
};

}  // namespace inkwick::amounts
