// What an amount in a ledger is worth: the text after a '$', read as a
// decimal number the way the view has always read it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace inkwick::ledger {

/// The most characters after a '$' that make up one amount.
inline constexpr std::size_t kAmountTextLength = 10;

/// An exact decimal value: digits x 10^power, with a sign. Zero is always
/// held as {false, 0, 0}.
struct AmountValue {
  bool negative = false;
  std::uint64_t digits = 0;  ///< below 10^10, as written (trailing zeros kept)
  std::int64_t power = 0;

  friend bool operator==(const AmountValue&, const AmountValue&) = default;
};

/// Reads the longest decimal number at the start of `amount_text` (only its
/// first kAmountTextLength characters): leading white space (blank, \t, \n,
/// \v, \f, \r), an optional sign, digits with at most one point, an optional
/// exponent ('e' or 'E', optional sign, digits). Text that does not begin
/// with such a number is worth 0. Hexadecimal, "inf" and "nan" are not
/// numbers here: "0x1A" is worth 0 and "inf" is worth 0.
AmountValue amount_value(std::string_view amount_text);

/// The same reading as amount_value, always by the full rule above; the
/// common amounts take a shorter way there that must agree with it.
AmountValue decimal_prefix_value(std::string_view amount_text);

}  // namespace inkwick::ledger
