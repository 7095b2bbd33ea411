// Quick questions about the bytes of a short text, asked sixteen bytes at a
// time where the processor can (SSE2), else eight at a time: the export asks
// them of every line.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)
#include <emmintrin.h>
#define INKWICK_BYTE_SEARCH_WITH_SSE2 1
#endif

namespace inkwick::cli {

namespace byte_search_detail {

inline constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
inline constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
inline constexpr bool kLittleEndian = std::endian::native == std::endian::little;

inline std::uint64_t load8(const char* at) {
  std::uint64_t word = 0;
  std::memcpy(&word, at, sizeof word);
  return word;
}

inline constexpr std::uint64_t spread(char byte) { return kOnes * static_cast<unsigned char>(byte); }

/// Nonzero when one of the eight bytes of `word` is zero. The lowest byte
/// marked is always a zero byte (a marked byte above it may not be).
inline std::uint64_t has_zero_byte(std::uint64_t word) { return (word - kOnes) & ~word & kHighBits; }

/// Nonzero when one of the eight bytes of `word` is not plain (see
/// is_plain_text).
inline std::uint64_t has_byte_not_plain(std::uint64_t word) {
  return (word & kHighBits) | has_zero_byte(word ^ spread('"')) | has_zero_byte(word ^ spread(',')) |
         has_zero_byte(word ^ spread('\\')) | has_zero_byte(word ^ spread('\r')) | has_zero_byte(word ^ spread('\n'));
}

inline bool is_plain_byte(char c) {
  return static_cast<unsigned char>(c) < 0x80 && c != '"' && c != ',' && c != '\\' && c != '\r' && c != '\n';
}

#ifdef INKWICK_BYTE_SEARCH_WITH_SSE2
inline __m128i load16(const char* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }

inline __m128i equal(__m128i bytes, char c) { return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)); }

/// One bit for each of the sixteen bytes that is not plain.
inline unsigned not_plain_in_16(const char* at) {
  const __m128i bytes = load16(at);
  const __m128i marked = _mm_or_si128(_mm_or_si128(equal(bytes, '"'), equal(bytes, ',')),
                                      _mm_or_si128(_mm_or_si128(equal(bytes, '\\'), equal(bytes, '\r')), equal(bytes, '\n')));
  // The high bit of each byte marks those of 0x80 and above.
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(marked, bytes)));
}
#endif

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

/// Whether `text` is plain: ASCII without '"', ',', '\', '\r' or '\n', which
/// every export format writes as it stands.
inline bool is_plain_text(std::string_view text) {
  using namespace byte_search_detail;
  const char* const data = text.data();
  const std::size_t size = text.size();
  // Whole blocks, the last one overlapping the one before where the size is
  // not a multiple of the block.
#ifdef INKWICK_BYTE_SEARCH_WITH_SSE2
  if (size >= 16) {
    for (std::size_t at = 0; at + 16 < size; at += 16) {
      if (not_plain_in_16(data + at) != 0) return false;
    }
    return not_plain_in_16(data + size - 16) == 0;
  }
#endif
  if (size >= 8) {
    for (std::size_t at = 0; at + 8 < size; at += 8) {
      if (has_byte_not_plain(load8(data + at)) != 0) return false;
    }
    return has_byte_not_plain(load8(data + size - 8)) == 0;
  }
  for (const char c : text) {
    if (!is_plain_byte(c)) return false;
  }
  return true;
}

/// Where the first of the bytes `a` and `b` stands in `text` at or after
/// `from`; npos when neither is there.
inline std::size_t find_either(std::string_view text, std::size_t from, char a, char b) {
  using namespace byte_search_detail;
  std::size_t at = from;
#ifdef INKWICK_BYTE_SEARCH_WITH_SSE2
  for (; at + 16 <= text.size(); at += 16) {
    const __m128i bytes = load16(text.data() + at);
    const auto found = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(equal(bytes, a), equal(bytes, b))));
    if (found != 0) return at + static_cast<std::size_t>(std::countr_zero(found));
  }
#endif
  if constexpr (kLittleEndian) {
    const std::uint64_t wa = spread(a), wb = spread(b);
    for (; at + 8 <= text.size(); at += 8) {
      const std::uint64_t found = has_zero_byte(load8(text.data() + at) ^ wa) | has_zero_byte(load8(text.data() + at) ^ wb);
      // The lowest marked byte of either mark is a match, and the lowest of
      // the two comes first in memory.
      if (found != 0) return at + static_cast<std::size_t>(std::countr_zero(found)) / 8;
    }
  }
  for (; at < text.size(); ++at) {
    if (text[at] == a || text[at] == b) return at;
  }
  return std::string_view::npos;
}

/// Where the first of the bytes `a` and `b` stands at or after `from`
/// (npos when neither is there), and whether the bytes before it are plain
/// (see is_plain_text): both found in one pass.
struct PlainSpan {
  std::size_t end = std::string_view::npos;
  bool plain = true;
};

inline PlainSpan plain_span_to_either(std::string_view text, std::size_t from, char a, char b) {
  using namespace byte_search_detail;
  PlainSpan span;
  std::size_t at = from;
#ifdef INKWICK_BYTE_SEARCH_WITH_SSE2
  for (; at + 16 <= text.size(); at += 16) {
    const __m128i bytes = load16(text.data() + at);
    const auto found = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(equal(bytes, a), equal(bytes, b))));
    const unsigned not_plain = not_plain_in_16(text.data() + at);
    if (found != 0) {
      const int stop = std::countr_zero(found);
      span.end = at + static_cast<std::size_t>(stop);
      span.plain = span.plain && (not_plain & ((1U << stop) - 1)) == 0;
      return span;
    }
    span.plain = span.plain && not_plain == 0;
  }
#endif
  for (; at < text.size(); ++at) {
    if (text[at] == a || text[at] == b) {
      span.end = at;
      return span;
    }
    span.plain = span.plain && is_plain_byte(text[at]);
  }
  return span;
}

/// How many of the bytes at the end of `text` are `c`.
inline std::size_t count_at_end(std::string_view text, char c) {
  using namespace byte_search_detail;
  std::size_t end = text.size();
#ifdef INKWICK_BYTE_SEARCH_WITH_SSE2
  for (; end >= 16; end -= 16) {
    const auto same = static_cast<std::uint16_t>(_mm_movemask_epi8(equal(load16(text.data() + end - 16), c)));
    // The last byte in memory is the mark's highest bit.
    if (same != 0xFFFF) return text.size() - end + static_cast<std::size_t>(std::countl_one(same));
  }
#endif
  if constexpr (kLittleEndian) {
    const std::uint64_t wc = spread(c);
    while (end >= 8) {
      // The last byte in memory is the word's highest.
      const std::uint64_t differs = load8(text.data() + end - 8) ^ wc;
      if (differs != 0) return text.size() - end + static_cast<std::size_t>(std::countl_zero(differs)) / 8;
      end -= 8;
    }
  }
  while (end > 0 && text[end - 1] == c) --end;
  return text.size() - end;
}

/// How many of the bytes of text[from, end) at its end are `c`.
inline std::size_t count_at_end(std::string_view text, std::size_t from, std::size_t end, char c) {
#ifdef INKWICK_BYTE_SEARCH_WITH_SSE2
  using namespace byte_search_detail;
  // The 48 bytes before `end` at once, without a branch on their count.
  constexpr std::size_t kSpan = 48;
  if (end >= kSpan) {
    const std::size_t start = end - kSpan;
    const char* const at = text.data() + start;
    const auto mark = [c](const char* block) {
      return std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(equal(load16(block), c)))};
    };
    std::uint64_t same = mark(at) | mark(at + 16) << 16 | mark(at + 32) << 32;
    if (start < from) same &= ~std::uint64_t{0} << (from - start);  // not part of the text counted
    // The last byte in memory is the mark's highest bit.
    const auto count = static_cast<std::size_t>(std::countl_one(same << (64 - kSpan)));
    if (count < kSpan) return count;
    return kSpan + count_at_end(text.substr(from, start - from), c);
  }
#endif
  return count_at_end(text.substr(from, end - from), c);
}

/// How many ASCII digits stand in `text` from `from` on.
inline std::size_t count_digits(std::string_view text, std::size_t from) {
  std::size_t at = from;
#ifdef INKWICK_BYTE_SEARCH_WITH_SSE2
  using namespace byte_search_detail;
  for (; at + 16 <= text.size(); at += 16) {
    // Bytes of 0x80 and above compare as negative: never digits.
    const __m128i bytes = load16(text.data() + at);
    const __m128i digits = _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8('0' - 1)), _mm_cmplt_epi8(bytes, _mm_set1_epi8('9' + 1)));
    const auto others = static_cast<unsigned>(~_mm_movemask_epi8(digits)) & 0xFFFFU;
    if (others != 0) return at - from + static_cast<std::size_t>(std::countr_zero(others));
  }
#endif
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
  return at - from;
}

}  // namespace inkwick::cli
