/*
 * Turns the text of an amount into an exact decimal. A short text of digits with at most one point
 * is read straight into one integer; other text goes through AmountReader, a state machine that
 * takes one character at a time and keeps its stage between pieces, so a split can fall anywhere.
 * While reading, it stores significant digits and merely counts trailing zeros, fraction digits
 * and the exponent. value() builds the words and the power from these without changing the reader.
 */
#include "amounts/amount_value.h"

#include <algorithm>

#include "text/ascii.h"

namespace inkwick::amounts {
namespace {

/// Exponents are held at this size; no ledger holds a larger one that
/// matters: such an amount is far beyond what the subtotal adds either way.
constexpr std::int64_t kExponentCap = 1'000'000'000;

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool is_sign(char c) { return c == '+' || c == '-'; }
bool is_exponent_mark(char c) { return c == 'e' || c == 'E'; }
std::uint64_t digit_of(char c) { return static_cast<std::uint64_t>(c - '0'); }

}  // namespace

AmountValue amount_value(std::string_view amount_text) {
  std::uint64_t digits = 0;
  std::int64_t places = 0;
  if (read_plain_amount(amount_text, digits, places)) {
    // "12.50" is read as 1250 with 2 places and becomes 1250 x 10^-2. A zero such as "0.00" drops
    // its places, because zero has a single form and comparison relies on it.
    return digits == 0 ? AmountValue{} : AmountValue{false, digits, -places};
  }
  return decimal_prefix_value(amount_text);
}

bool read_plain_amount_by_characters(std::string_view text, std::uint64_t& digits, std::int64_t& places) {
  // Eighteen digits stay below 10^18, so the number built below cannot overflow its word. Empty
  // text passes and reads as 0 with no places; on false the outputs are left untouched.
  if (text.size() > static_cast<std::size_t>(kWordDigits)) return false;
  std::uint64_t number = 0;
  std::size_t point = text.size();  // where the point stands, if any
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      number = number * 10 + static_cast<std::uint64_t>(c - '0');
    } else if (c == '.' && point == text.size()) {
      point = i;
    } else {
      return false;
    }
  }
  digits = number;
  // In "12.50" the point stands at index 2 of 5 characters, which leaves 5 - 2 - 1 = 2 places.
  places = static_cast<std::int64_t>(point == text.size() ? 0 : text.size() - point - 1);
  return true;
}

AmountValue decimal_prefix_value(std::string_view amount_text) {
  AmountReader reader;
  reader.take(amount_text);
  return reader.value();
}

void AmountReader::take(std::string_view piece) {
  for (const char c : piece) {
    switch (stage_) {
      case Stage::blanks:
        if (is_space(c)) break;
        [[fallthrough]];
      case Stage::sign:
        // Falling through from blanks leaves stage_ as it was, so this test accepts one sign at
        // most: in "+-5" the second sign ends the reading and the text is worth 0.
        if (stage_ == Stage::blanks && is_sign(c)) {
          negative_ = c == '-';
          stage_ = Stage::sign;
        } else if (text::is_digit(c)) {
          stage_ = Stage::whole;
          take_digit(c);
        } else {
          stage_ = c == '.' ? Stage::fraction : Stage::done;
        }
        break;
      case Stage::whole:
        if (text::is_digit(c)) {
          take_digit(c);
        } else if (c == '.') {
          stage_ = Stage::fraction;
        } else {
          stage_ = is_exponent_mark(c) ? Stage::exponent_mark : Stage::done;
        }
        break;
      case Stage::fraction:
        if (text::is_digit(c)) {
          ++fraction_digits_;
          take_digit(c);
        } else {
          // An exponent needs a digit before it: ".e5" is no number.
          stage_ = is_exponent_mark(c) && any_digit_ ? Stage::exponent_mark : Stage::done;
        }
        break;
      case Stage::exponent_mark:
        if (is_sign(c)) {
          exponent_negative_ = c == '-';
          stage_ = Stage::exponent_sign;
          break;
        }
        [[fallthrough]];
      case Stage::exponent_sign:
      case Stage::exponent:
        if (!text::is_digit(c)) {
          // Ending here with no exponent digit read leaves exponent_digit_ false, so "5e" and
          // "5e+" are both worth 5.
          stage_ = Stage::done;
          break;
        }
        stage_ = Stage::exponent;
        exponent_digit_ = true;
        // Capping after each digit keeps the product near 10^10 at most, so an exponent of any
        // length cannot overflow.
        exponent_ = std::min(exponent_ * 10 + static_cast<std::int64_t>(digit_of(c)), kExponentCap);
        break;
      case Stage::done:
        return;
    }
  }
}

// Holds zeros back until a later nonzero digit shows that they are significant. "1002" stores 1,
// counts two zeros, then writes them out before the 2; "100" stores just the 1 and leaves two
// trailing zeros for value() to place.
void AmountReader::take_digit(char c) {
  any_digit_ = true;
  if (c == '0') {
    if (significant_count_ > 0) ++trailing_zeros_;  // zeros before the first other digit count for nothing
    return;
  }
  if (too_many_digits_) return;
  const auto zeros = static_cast<std::size_t>(trailing_zeros_);
  // The zeros held back need room as well as the new digit: a 1, 71 zeros and another 1 would take
  // 73 of the 72 places, so the amount is given up as too finely divided.
  if (trailing_zeros_ >= static_cast<std::int64_t>(significant_.size()) ||
      significant_count_ + zeros + 1 > significant_.size()) {
    too_many_digits_ = true;
    return;
  }
  std::fill_n(significant_.begin() + static_cast<std::ptrdiff_t>(significant_count_), zeros, '0');
  significant_count_ += zeros;
  significant_[significant_count_++] = c;
  trailing_zeros_ = 0;
}

AmountValue AmountReader::value() const {
  // Text without digits, or with zeros alone, gives the plain zero, and a minus sign is dropped
  // with it: "-0.00" equals "0".
  if (!any_digit_ || (significant_count_ == 0 && !too_many_digits_)) return {};
  AmountValue value;
  value.negative = negative_;
  if (too_many_digits_) {
    value.too_many_digits = true;
    return value;
  }
  const std::int64_t exponent = exponent_digit_ ? (exponent_negative_ ? -exponent_ : exponent_) : 0;
  // Zeros at the end stay in the number, as written, where it still fits in
  // one word; otherwise they go into the power.
  const auto count = static_cast<std::int64_t>(significant_count_);
  // "1200.00" has 2 significant digits and 4 trailing zeros; all 6 fit, so the digits are 120000
  // and the power is 4 - 4 - 2 = -2. A 1 followed by 20 zeros does not fit, so it stays 1 with
  // power 20.
  const std::int64_t zeros_kept = count + trailing_zeros_ <= kWordDigits ? trailing_zeros_ : 0;
  value.power = trailing_zeros_ - zeros_kept - fraction_digits_ + exponent;

  // The whole number, 18 digits to a word, the lowest first.
  std::array<std::uint64_t, kHigherWords + 1> words{};
  std::array<std::uint64_t, kWordDigits> scales{};
  scales[0] = 1;
  for (std::size_t i = 1; i < scales.size(); ++i) scales[i] = scales[i - 1] * 10;
  auto position = static_cast<std::size_t>(zeros_kept);  // counted from the lowest digit
  // Goes from the last significant digit upwards, starting above the zeros kept. Position 17 is
  // the top digit of words[0] and position 18 the lowest of words[1]; 72 digits at most keep the
  // index within the four words.
  for (std::size_t i = significant_count_; i-- > 0; ++position) {
    words[position / scales.size()] += digit_of(significant_[i]) * scales[position % scales.size()];
  }
  value.digits = words[0];
  std::copy(words.begin() + 1, words.end(), value.higher.begin());
  return value;
}

}  // namespace inkwick::amounts
