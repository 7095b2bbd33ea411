// What an amount in a ledger is worth: the text after a '$', read as a
// decimal number the way the view has always read it, however long it is.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text/byte_scan.h"

namespace inkwick::amounts {

/// Digits held in one word of an AmountValue: a word is below 10^18.
inline constexpr std::int64_t kWordDigits = 18;
/// Words above the lowest: 72 significant digits in all, more than any
/// amount the subtotal can add exactly.
inline constexpr std::size_t kHigherWords = 3;

/// An exact decimal value: a whole number of digits x 10^power, with a sign.
/// The whole number is `digits` + higher[0] x 10^18 + higher[1] x 10^36 + ...
/// Zero is always held as {false, 0, 0}.
struct AmountValue {
  bool negative = false;
  std::uint64_t digits = 0;  ///< the lowest 18 digits; as written where the number fits in 18 (trailing zeros kept)
  std::int64_t power = 0;
  std::array<std::uint64_t, kHigherWords> higher{};  ///< all 0 for any amount of up to 18 digits
  /// More significant digits (from the first to the last that is not 0) than
  /// the words hold: far too finely divided to be added; the rest is unset.
  bool too_many_digits = false;

  /// Whether the whole number is `digits` alone.
  [[nodiscard]] bool fits_one_word() const { return !too_many_digits && higher == std::array<std::uint64_t, kHigherWords>{}; }

  friend bool operator==(const AmountValue&, const AmountValue&) = default;
};

/// Reads the longest decimal number at the start of `amount_text`: leading
/// white space (blank, \t, \n, \v, \f, \r), an optional sign, digits with at
/// most one point, an optional exponent ('e' or 'E', optional sign, digits).
/// Text that does not begin with such a number is worth 0. Hexadecimal,
/// "inf" and "nan" are not numbers here: "0x1A" is worth 0 and "inf" is
/// worth 0.
AmountValue amount_value(std::string_view amount_text);

/// The same reading as amount_value, always by the full rule above; the
/// common amounts take a shorter way there that must agree with it.
AmountValue decimal_prefix_value(std::string_view amount_text);

/// read_plain_amount for any text it takes, one character at a time.
bool read_plain_amount_by_characters(std::string_view text, std::uint64_t& digits, std::int64_t& places);

/// The shortest way, for the usual amount, "0.50" to "99999.99": digits, a
/// point and two digits, in one word. The point is taken out, the places
/// before the first digit are made zeros, and all eight digits are read at
/// once. Gives the amount in cents; false for any other text.
inline bool read_plain_cents(std::string_view text, std::uint64_t& cents) {
  const std::size_t size = text.size();
  if (!text::kFirstByteLowest || size < 4 || size > 8 || text[size - 3] != '.') return false;
  const std::uint64_t word = text::last_bytes_high(text, size);
  constexpr std::uint64_t kCents = 0xFFFF000000000000ULL;
  constexpr std::uint64_t kBeforePoint = 0x000000FFFFFFFFFFULL;
  const std::uint64_t number = (word & kCents) | (word & kBeforePoint) << 8 | text::spread8('0') >> (8 * (size - 1));
  if (!text::holds_eight_digits(number)) return false;
  cents = text::eight_digits_value(number);
  return true;
}

/// The short way, for an amount as the entry dialogue writes it ("12.50",
/// "120"): at most 18 characters, digits with at most one point and nothing
/// else. Nearly every amount has this shape, and it needs none of the full
/// rule's checks. Gives the digits as one number and how many of them stand
/// after the point; false for any other text, which the full rule reads.
inline bool read_plain_amount(std::string_view text, std::uint64_t& digits, std::int64_t& places) {
  if (read_plain_cents(text, digits)) {
    places = 2;
    return true;
  }
  return read_plain_amount_by_characters(text, digits, places);
}

/// Reads an amount whose text comes in pieces, by the rule of amount_value,
/// in the same small memory however long the text is.
class AmountReader {
 public:
  /// Takes the next piece of the text.
  void take(std::string_view piece);

  /// What the text taken so far is worth.
  [[nodiscard]] AmountValue value() const;

 private:
  enum class Stage : std::uint8_t { blanks, sign, whole, fraction, exponent_mark, exponent_sign, exponent, done };

  void take_digit(char c);

  Stage stage_ = Stage::blanks;
  bool negative_ = false;
  bool any_digit_ = false;
  /// The significant digits from the first that is not 0 to the last one
  /// that is not 0; zeros after that are only counted.
  std::array<char, kWordDigits * (kHigherWords + 1)> significant_{};
  std::size_t significant_count_ = 0;
  std::int64_t trailing_zeros_ = 0;
  std::int64_t fraction_digits_ = 0;  ///< digits after the point, zeros included
  bool too_many_digits_ = false;
  bool exponent_negative_ = false;
  bool exponent_digit_ = false;
  std::int64_t exponent_ = 0;
};

}  // namespace inkwick::amounts
