// Quick questions about the bytes of a short text, asked sixteen bytes at a
// time where the processor can (SSE2), else eight or one at a time: the
// export asks them of every line.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)
#include <emmintrin.h>
#define INKWICK_BYTE_SEARCH_WITH_SSE2 1
#endif

namespace inkwick::text {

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
inline unsigned not_plain_in_16(__m128i bytes) {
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
      if (not_plain_in_16(load16(data + at)) != 0) return false;
    }
    return not_plain_in_16(load16(data + size - 16)) == 0;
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

/// How many ASCII digits stand in `text` from `from` on.
inline std::size_t count_digits(std::string_view text, std::size_t from) {
  std::size_t at = from;
#ifdef INKWICK_BYTE_SEARCH_WITH_SSE2
  using namespace byte_search_detail;
  for (; at + 16 <= text.size(); at += 16) {
    // Bytes of 0x80 and above compare as negative: never digits.
    const __m128i bytes = load16(text.data() + at);
    const __m128i digits =
        _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8('0' - 1)), _mm_cmplt_epi8(bytes, _mm_set1_epi8('9' + 1)));
    const auto others = static_cast<unsigned>(~_mm_movemask_epi8(digits)) & 0xFFFFU;
    if (others != 0) return at - from + static_cast<std::size_t>(std::countr_zero(others));
  }
#endif
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
  return at - from;
}

/// How many bytes after a line's leader scan_column looks at.
inline constexpr std::size_t kColumnSpan = 48;

/// What one look at the 48 bytes after a line's leader finds: where its
/// first '$' or line feed stands, whether the bytes before it are plain, and
/// how many dots end them.
struct ColumnScan {
  std::size_t end = 0;  ///< from the start of the 48 bytes
  bool plain = true;
  std::size_t dots = 0;
};

/// The usual entry line, looked at once where the processor can (SSE2): its
/// description and fill end with `a` or `b` within the 48 bytes from `from`.
/// Nothing where they do not, or where fewer than 48 bytes are left.
inline std::optional<ColumnScan> scan_column(std::string_view text, std::size_t from, char a, char b) {
  if (from + kColumnSpan > text.size()) return std::nullopt;
#ifdef INKWICK_BYTE_SEARCH_WITH_SSE2
  using namespace byte_search_detail;
  const char* const at = text.data() + from;
  std::uint64_t stops = 0;
  std::uint64_t not_plain = 0;
  std::uint64_t dots = 0;
  for (std::size_t block = 0; block < kColumnSpan; block += 16) {
    const __m128i bytes = load16(at + block);
    const auto mark = [](__m128i marked) {
      return std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(marked))};
    };
    stops |= mark(_mm_or_si128(equal(bytes, a), equal(bytes, b))) << block;
    not_plain |= std::uint64_t{not_plain_in_16(bytes)} << block;
    dots |= mark(equal(bytes, '.')) << block;
  }
  if (stops == 0) return std::nullopt;
  ColumnScan scan;
  scan.end = static_cast<std::size_t>(std::countr_zero(stops));
  if (scan.end == 0) return scan;
  const std::uint64_t before = ~std::uint64_t{0} >> (64 - scan.end);  // one bit for each byte before the end
  scan.plain = (not_plain & before) == 0;
  // The byte before the end becomes the word's highest bit.
  scan.dots = static_cast<std::size_t>(std::countl_one((dots & before) << (64 - scan.end)));
  return scan;
#else
  const std::string_view span = text.substr(from, kColumnSpan);
  ColumnScan scan;
  for (std::size_t i = 0; i < kColumnSpan; ++i) {
    if (span[i] == a || span[i] == b) {
      scan.end = i;
      scan.dots = count_at_end(span.substr(0, i), '.');
      return scan;
    }
    scan.plain = scan.plain && byte_search_detail::is_plain_byte(span[i]);
  }
  return std::nullopt;
#endif
}

}  // namespace inkwick::text
