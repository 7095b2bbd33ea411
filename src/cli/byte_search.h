// Quick questions about the bytes of a short text, asked eight bytes at a
// time: the export asks them of every description.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace inkwick::cli {

namespace byte_search_detail {

inline constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
inline constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

inline std::uint64_t load8(const char* at) {
  std::uint64_t word = 0;
  std::memcpy(&word, at, sizeof word);
  return word;
}

/// Nonzero when one of the eight bytes of `word` is zero.
inline std::uint64_t has_zero_byte(std::uint64_t word) { return (word - kOnes) & ~word & kHighBits; }

}  // namespace byte_search_detail

/// Whether `text` holds a byte of 0x80 or above (is not plain ASCII).
inline bool holds_non_ascii(std::string_view text) {
  using namespace byte_search_detail;
  std::size_t at = 0;
  for (; at + 8 <= text.size(); at += 8) {
    if ((load8(text.data() + at) & kHighBits) != 0) return true;
  }
  for (; at < text.size(); ++at) {
    if ((static_cast<unsigned char>(text[at]) & 0x80) != 0) return true;
  }
  return false;
}

/// Whether `text` holds one of the bytes `a`, `b`, `c`, `d`.
inline bool holds_any_of(std::string_view text, char a, char b, char c, char d) {
  using namespace byte_search_detail;
  const auto spread = [](char byte) { return kOnes * static_cast<unsigned char>(byte); };
  const std::uint64_t wa = spread(a), wb = spread(b), wc = spread(c), wd = spread(d);
  std::size_t at = 0;
  for (; at + 8 <= text.size(); at += 8) {
    const std::uint64_t word = load8(text.data() + at);
    if ((has_zero_byte(word ^ wa) | has_zero_byte(word ^ wb) | has_zero_byte(word ^ wc) | has_zero_byte(word ^ wd)) !=
        0) {
      return true;
    }
  }
  for (; at < text.size(); ++at) {
    if (text[at] == a || text[at] == b || text[at] == c || text[at] == d) return true;
  }
  return false;
}

}  // namespace inkwick::cli
