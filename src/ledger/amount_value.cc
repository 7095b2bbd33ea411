#include "ledger/amount_value.h"

#include <algorithm>

namespace inkwick::ledger {
namespace {

/// Exponents are held at this size; an amount text is too short to hold a
/// larger one anyway.
constexpr std::int64_t kExponentCap = 1'000'000'000;

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_sign(char c) { return c == '+' || c == '-'; }
std::uint64_t digit_of(char c) { return static_cast<std::uint64_t>(c - '0'); }

/// Reads the exponent that may follow the number at `at`; 0 when none does.
/// An 'e' that is not followed by digits is not part of the number.
std::int64_t exponent_at(std::string_view text, std::size_t at) {
  if (at >= text.size() || (text[at] != 'e' && text[at] != 'E')) return 0;
  std::size_t i = at + 1;
  bool negative = false;
  if (i < text.size() && is_sign(text[i])) negative = text[i++] == '-';
  std::int64_t exponent = 0;
  for (; i < text.size() && is_digit(text[i]); ++i) {
    exponent = std::min(exponent * 10 + static_cast<std::int64_t>(digit_of(text[i])), kExponentCap);
  }
  return negative ? -exponent : exponent;
}

/// The first kAmountTextLength characters of an amount's text.
std::string_view first_characters(std::string_view amount_text) {
  return amount_text.substr(0, std::min(amount_text.size(), kAmountTextLength));
}

/// Reads an amount as the entry dialogue writes it ("12.50", "120"): digits
/// with at most one point and nothing else. Nearly every amount has this
/// shape, and it needs none of the full rule's checks. False for any other
/// text, which the full rule then reads.
bool read_plain_amount(std::string_view text, AmountValue& value) {
  std::uint64_t digits = 0;
  std::size_t point = text.size();  // where the point stands, if any
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (is_digit(text[i])) {
      digits = digits * 10 + digit_of(text[i]);
    } else if (text[i] == '.' && point == text.size()) {
      point = i;
    } else {
      return false;
    }
  }
  const auto after_point = static_cast<std::int64_t>(point == text.size() ? 0 : text.size() - point - 1);
  value = digits == 0 ? AmountValue{} : AmountValue{false, digits, -after_point};
  return true;
}

}  // namespace

AmountValue amount_value(std::string_view amount_text) {
  const std::string_view text = first_characters(amount_text);
  AmountValue value;
  if (read_plain_amount(text, value)) return value;
  return decimal_prefix_value(text);
}

AmountValue decimal_prefix_value(std::string_view amount_text) {
  const std::string_view text = first_characters(amount_text);
  std::size_t i = 0;
  while (i < text.size() && is_space(text[i])) ++i;
  AmountValue value;
  if (i < text.size() && is_sign(text[i])) value.negative = text[i++] == '-';

  bool any_digit = false;
  for (; i < text.size() && is_digit(text[i]); ++i, any_digit = true) value.digits = value.digits * 10 + digit_of(text[i]);
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && is_digit(text[i]); ++i, any_digit = true) {
      value.digits = value.digits * 10 + digit_of(text[i]);
      --value.power;
    }
  }
  if (!any_digit || value.digits == 0) return {};

  value.power += exponent_at(text, i);
  return value;
}

}  // namespace inkwick::ledger
