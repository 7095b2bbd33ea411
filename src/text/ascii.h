// ASCII character tests and case folding. Only 'A' to 'Z' and 'a' to 'z'
// change case; every other byte, UTF-8 included, stays as it is.
#pragma once

#include <cstddef>
#include <string_view>

namespace inkwick::text {

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

/// A control character: the 32 below the blank (tab, line feed, carriage
/// return and escape among them) and DEL.
constexpr bool is_control(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

/// Whether `text` holds a control character anywhere.
constexpr bool holds_control(std::string_view text) {
  for (const char c : text) {
    if (is_control(c)) return true;
  }
  return false;
}

constexpr char to_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

constexpr char to_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

/// Whether `a` and `b` hold the same bytes once ASCII letters are folded.
constexpr bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (to_upper(a[i]) != to_upper(b[i])) return false;
  }
  return true;
}

}  // namespace inkwick::text
