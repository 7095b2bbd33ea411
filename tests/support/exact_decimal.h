// Exact decimals of any length, added as digit strings: what the tests add
// up beside the program's own sums, with no limit of their own.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace inkwick::testing {

/// An exact decimal: a sign, its digits and how many of them stand after the point.
struct Decimal {
  bool negative = false;
  std::string digits = "0";
  std::size_t scale = 0;
};

inline Decimal parse_decimal(std::string_view text) {
  Decimal d;
  d.negative = text.starts_with('-');
  if (d.negative) text.remove_prefix(1);
  const std::size_t point = text.find('.');
  d.digits = std::string(text.substr(0, point));
  if (point != std::string_view::npos) {
    d.digits += text.substr(point + 1);
    d.scale = text.size() - point - 1;
  }
  return d;
}

/// The digits of `d` with `scale` places after the point.
inline std::string scaled(const Decimal& d, std::size_t scale) { return d.digits + std::string(scale - d.scale, '0'); }

inline bool less_digits(const std::string& a, const std::string& b) {
  const std::size_t width = std::max(a.size(), b.size());
  return std::string(width - a.size(), '0') + a < std::string(width - b.size(), '0') + b;
}

/// a + b or a - b (a >= b) of digit strings.
inline std::string add_digits(const std::string& a, const std::string& b, bool subtract) {
  std::string sum;
  int carry = 0;
  for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    const int x = i < a.size() ? a[a.size() - 1 - i] - '0' : 0;
    const int y = i < b.size() ? b[b.size() - 1 - i] - '0' : 0;
    int digit = subtract ? x - y - carry : x + y + carry;
    carry = subtract ? (digit < 0 ? 1 : 0) : digit / 10;
    digit = subtract ? (digit + 10) % 10 : digit % 10;
    sum.insert(sum.begin(), static_cast<char>('0' + digit));
  }
  if (carry != 0) sum.insert(sum.begin(), '1');
  return sum;
}

inline Decimal plus(const Decimal& a, const Decimal& b) {
  const std::size_t scale = std::max(a.scale, b.scale);
  const std::string x = scaled(a, scale);
  const std::string y = scaled(b, scale);
  Decimal sum;
  sum.scale = scale;
  if (a.negative == b.negative) {
    sum.negative = a.negative;
    sum.digits = add_digits(x, y, false);
  } else if (less_digits(x, y)) {
    sum.negative = b.negative;
    sum.digits = add_digits(y, x, true);
  } else {
    sum.negative = a.negative;
    sum.digits = add_digits(x, y, true);
  }
  return sum;
}

/// As the view prints its subtotal: no leading zeros, no trailing zeros after the point.
inline std::string as_subtotal(const Decimal& d) {
  std::string digits = d.digits;
  std::size_t scale = d.scale;
  while (scale > 0 && digits.back() == '0') {
    digits.pop_back();
    --scale;
  }
  if (digits.size() <= scale) digits.insert(0, scale + 1 - digits.size(), '0');
  std::string whole = digits.substr(0, digits.size() - scale);
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
  std::string text = whole + (scale > 0 ? "." + digits.substr(digits.size() - scale) : "");
  return d.negative && text != "0" ? "-" + text : text;
}

}  // namespace inkwick::testing
