// Questions about many bytes at once, for the loops that look at every byte
// of a ledger: where the '$' signs, the line ends or the digits stand.
//
// Bytes16 is the one place that knows the processor: sixteen bytes in an
// SSE2 register on x86-64, two 64-bit words elsewhere (arm64 among them).
// Every search below is written once, on Bytes16, and finds the same on
// both; the tests hold them against plain loops, one byte at a time.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)
#include <emmintrin.h>
#define INKWICK_BYTES16_SSE2 1
#endif

namespace inkwick::text {

inline std::uint64_t load8(const char* at) {
  std::uint64_t word = 0;
  std::memcpy(&word, at, sizeof word);
  return word;
}

/// `byte` in each of the eight bytes of a word.
constexpr std::uint64_t spread8(unsigned char byte) { return 0x0101010101010101ULL * byte; }

/// The high bit of each byte of `word` that is below `limit` (at most 0x80),
/// no other bit: exact for every byte, as no carry crosses into the next.
constexpr std::uint64_t bytes_below(std::uint64_t word, unsigned char limit) {
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
  return ~(((word & kLow7) + spread8(static_cast<unsigned char>(0x80 - limit))) | word) & ~kLow7;
}

/// The high bit of each byte of `word` that is `byte`.
constexpr std::uint64_t bytes_equal(std::uint64_t word, char byte) {
  return bytes_below(word ^ spread8(static_cast<unsigned char>(byte)), 1);
}

/// Sixteen bytes, and the bytes of them that pass a test: a byte that passes
/// has its high bit set in the result (Bytes16::marks gathers those bits).
class Bytes16 {
 public:
  static Bytes16 load(const char* at) {
#ifdef INKWICK_BYTES16_SSE2
    return Bytes16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)));
#else
    return Bytes16(load8(at), load8(at + 8));
#endif
  }

  void store(char* at) const {
#ifdef INKWICK_BYTES16_SSE2
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), bytes_);
#else
    std::memcpy(at, &low_, sizeof low_);
    std::memcpy(at + 8, &high_, sizeof high_);
#endif
  }

  /// The bytes that are `c`.
  [[nodiscard]] Bytes16 equal(char c) const {
#ifdef INKWICK_BYTES16_SSE2
    return Bytes16(_mm_cmpeq_epi8(bytes_, _mm_set1_epi8(c)));
#else
    return Bytes16(bytes_equal(low_, c), bytes_equal(high_, c));
#endif
  }

  /// The ASCII digits '0' to '9'.
  [[nodiscard]] Bytes16 digits() const {
#ifdef INKWICK_BYTES16_SSE2
    // Bytes of 0x80 and above compare as negative: never digits.
    return Bytes16(_mm_and_si128(_mm_cmpgt_epi8(bytes_, _mm_set1_epi8('0' - 1)),
                                 _mm_cmplt_epi8(bytes_, _mm_set1_epi8('9' + 1))));
#else
    const auto digit = [](std::uint64_t word) { return bytes_below(word ^ spread8('0'), 10); };
    return Bytes16(digit(low_), digit(high_));
#endif
  }

  /// The ASCII bytes above `c` (up to 0x7F).
  [[nodiscard]] Bytes16 ascii_above(char c) const {
#ifdef INKWICK_BYTES16_SSE2
    // Bytes of 0x80 and above compare as negative: never above.
    return Bytes16(_mm_cmpgt_epi8(bytes_, _mm_set1_epi8(c)));
#else
    const auto above = [c](std::uint64_t word) {
      return bytes_below(word, 0x80) & ~bytes_below(word, static_cast<unsigned char>(c + 1));
    };
    return Bytes16(above(low_), above(high_));
#endif
  }

  /// The bytes of 0x80 and above: no ASCII.
  [[nodiscard]] Bytes16 not_ascii() const {
#ifdef INKWICK_BYTES16_SSE2
    return *this;  // the high bit is the mark
#else
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    return Bytes16(low_ & kHighBits, high_ & kHighBits);
#endif
  }

  friend Bytes16 operator|(Bytes16 a, Bytes16 b) {
#ifdef INKWICK_BYTES16_SSE2
    return Bytes16(_mm_or_si128(a.bytes_, b.bytes_));
#else
    return Bytes16(a.low_ | b.low_, a.high_ | b.high_);
#endif
  }

  /// The bytes `a` marks and `b` does not.
  friend Bytes16 and_not(Bytes16 a, Bytes16 b) {
#ifdef INKWICK_BYTES16_SSE2
    return Bytes16(_mm_andnot_si128(b.bytes_, a.bytes_));
#else
    return Bytes16(a.low_ & ~b.low_, a.high_ & ~b.high_);
#endif
  }

  friend Bytes16 operator&(Bytes16 a, Bytes16 b) {
#ifdef INKWICK_BYTES16_SSE2
    return Bytes16(_mm_and_si128(a.bytes_, b.bytes_));
#else
    return Bytes16(a.low_ & b.low_, a.high_ & b.high_);
#endif
  }

  /// One bit for each of the sixteen bytes, the first byte's lowest: set
  /// where the byte's high bit is.
  [[nodiscard]] std::uint32_t marks() const {
#ifdef INKWICK_BYTES16_SSE2
    return static_cast<std::uint32_t>(_mm_movemask_epi8(bytes_));
#else
    return static_cast<std::uint32_t>(marks8(low_) | marks8(high_) << 8);
#endif
  }

 private:
#ifdef INKWICK_BYTES16_SSE2
  explicit Bytes16(__m128i bytes) : bytes_(bytes) {}
  __m128i bytes_;
#else
  Bytes16(std::uint64_t low, std::uint64_t high) : low_(low), high_(high) {}
  /// The high bits of the eight bytes of a little-endian word, gathered by
  /// one multiplication: no two of its partial products meet.
  static std::uint64_t marks8(std::uint64_t word) {
    if constexpr (std::endian::native == std::endian::little) {
      return ((word >> 7 & 0x0101010101010101ULL) * 0x0102040810204080ULL) >> 56;
    } else {
      std::uint64_t bits = 0;
      for (int i = 0; i < 8; ++i) bits |= (word >> (8 * (7 - i)) >> 7 & 1U) << i;
      return bits;
    }
  }
  std::uint64_t low_;   ///< the first eight bytes as they stand in memory
  std::uint64_t high_;  ///< the last eight
#endif
};

/// One bit for each of the 64 bytes from `at` that `test` marks in its
/// Bytes16 (see Bytes16), the first byte's lowest.
template <typename Test>
std::uint64_t marks_in_64(const char* at, Test test) {
  std::uint64_t marks = 0;
  for (std::size_t block = 0; block < 64; block += 16) {
    marks |= std::uint64_t{test(Bytes16::load(at + block)).marks()} << block;
  }
  return marks;
}

/// One bit for each of the 64 bytes from `at` that is `c`.
inline std::uint64_t bytes_in_64(const char* at, char c) {
  return marks_in_64(at, [c](Bytes16 bytes) { return bytes.equal(c); });
}

/// Copies 64 bytes from `from` to `to`; all are read before any is written,
/// so that the two may overlap.
inline void copy_64(char* to, const char* from) {
  const Bytes16 a = Bytes16::load(from);
  const Bytes16 b = Bytes16::load(from + 16);
  const Bytes16 c = Bytes16::load(from + 32);
  const Bytes16 d = Bytes16::load(from + 48);
  a.store(to);
  b.store(to + 16);
  c.store(to + 32);
  d.store(to + 48);
}

/// Whether `text` holds a byte of 0x80 or above (is not plain ASCII).
inline bool holds_non_ascii(std::string_view text) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  std::size_t at = 0;
  for (; at + 8 <= text.size(); at += 8) {
    if ((load8(text.data() + at) & kHighBits) != 0) return true;
  }
  for (; at < text.size(); ++at) {
    if ((static_cast<unsigned char>(text[at]) & 0x80) != 0) return true;
  }
  return false;
}

/// Marks the bytes that are not plain: not ASCII, or one of '"', ',', '\',
/// '\r' and '\n', which some export format would have to quote or escape.
inline Bytes16 not_plain(Bytes16 bytes) {
  return bytes.not_ascii() | bytes.equal('"') | bytes.equal(',') | bytes.equal('\\') | bytes.equal('\r') |
         bytes.equal('\n');
}

/// Whether `text` is plain: ASCII without '"', ',', '\', '\r' or '\n'.
inline bool is_plain_text(std::string_view text) {
  const char* const data = text.data();
  const std::size_t size = text.size();
  if (size >= 16) {
    // Whole blocks, the last one overlapping the one before where the size
    // is not a multiple of sixteen.
    for (std::size_t at = 0; at + 16 < size; at += 16) {
      if (not_plain(Bytes16::load(data + at)).marks() != 0) return false;
    }
    return not_plain(Bytes16::load(data + size - 16)).marks() == 0;
  }
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80 || c == '"' || c == ',' || c == '\\' || c == '\r' || c == '\n') {
      return false;
    }
  }
  return true;
}

/// How many of the bytes at the end of `text` are `c`.
inline std::size_t count_at_end(std::string_view text, char c) {
  std::size_t end = text.size();
  for (; end >= 16; end -= 16) {
    const auto same = static_cast<std::uint16_t>(Bytes16::load(text.data() + end - 16).equal(c).marks());
    // The last byte in memory is the mark's highest bit.
    if (same != 0xFFFF) return text.size() - end + static_cast<std::size_t>(std::countl_one(same));
  }
  while (end > 0 && text[end - 1] == c) --end;
  return text.size() - end;
}

/// How many ASCII digits stand in `text` from `from` on.
inline std::size_t count_digits(std::string_view text, std::size_t from) {
  std::size_t at = from;
  for (; at + 16 <= text.size(); at += 16) {
    const std::uint32_t others = ~Bytes16::load(text.data() + at).digits().marks() & 0xFFFFU;
    if (others != 0) return at - from + static_cast<std::size_t>(std::countr_zero(others));
  }
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
  return at - from;
}

/// How many bytes after a line's leader scan_column looks at.
inline constexpr std::size_t kColumnSpan = 48;

/// What one look at the 48 bytes after a line's leader finds: where its
/// first stop stands, whether the bytes before it are plain (see
/// is_plain_text), and how many dots end them.
struct ColumnScan {
  std::size_t end = 0;  ///< from the start of the 48 bytes
  bool plain = true;
  std::size_t dots = 0;
};

/// The usual entry line, looked at once: its description and fill end with
/// `a` or `b` within the 48 bytes from `from`. Nothing where they do not, or
/// where fewer than 48 bytes are left.
inline std::optional<ColumnScan> scan_column(std::string_view text, std::size_t from, char a, char b) {
  if (from + kColumnSpan > text.size()) return std::nullopt;
  const char* const at = text.data() + from;
  std::uint64_t stops = 0;
  std::uint64_t surely_plain = 0;
  std::uint64_t dots = 0;
  for (std::size_t block = 0; block < kColumnSpan; block += 16) {
    const Bytes16 bytes = Bytes16::load(at + block);
    stops |= std::uint64_t{(bytes.equal(a) | bytes.equal(b)).marks()} << block;
    // Letters, digits, most marks and the blank are plain; the bytes that
    // are not all fall outside, with a few plain ones, which a second look
    // tells apart.
    surely_plain |= std::uint64_t{(and_not(bytes.ascii_above(','), bytes.equal('\\')) | bytes.equal(' ')).marks()}
                    << block;
    dots |= std::uint64_t{bytes.equal('.').marks()} << block;
  }
  if (stops == 0) return std::nullopt;
  ColumnScan scan;
  scan.end = static_cast<std::size_t>(std::countr_zero(stops));
  if (scan.end == 0) return scan;
  const std::uint64_t before = ~std::uint64_t{0} >> (64 - scan.end);  // one bit for each byte before the end
  scan.plain = (~surely_plain & before) == 0 || is_plain_text(text.substr(from, scan.end));
  // The byte before the end becomes the word's highest bit.
  scan.dots = static_cast<std::size_t>(std::countl_one((dots & before) << (64 - scan.end)));
  return scan;
}

/// Whether the bytes are read from memory into a word first byte lowest,
/// as the digit readings below need.
inline constexpr bool kFirstByteLowest = std::endian::native == std::endian::little;

/// The last `count` (4 to 8) bytes of `text`, which holds that many or
/// more, in the highest bytes of a word; the bytes below them are 0. Reads
/// only bytes of `text`.
inline std::uint64_t last_bytes_high(std::string_view text, std::size_t count) {
  std::uint32_t first = 0;
  std::uint32_t last = 0;
  const char* const start = text.data() + text.size() - count;
  std::memcpy(&first, start, sizeof first);
  std::memcpy(&last, start + count - sizeof last, sizeof last);
  // The first four bytes go below the last four, those of them that the
  // last four hold too dropped.
  return std::uint64_t{last} << 32 | ((std::uint64_t{first} << (8 * (8 - count))) & 0xFFFFFFFFU);
}

/// Whether every byte of `word` is an ASCII digit.
constexpr bool holds_eight_digits(std::uint64_t word) {
  constexpr std::uint64_t kHighNibbles = 0xF0F0F0F0F0F0F0F0ULL;
  return ((word & kHighNibbles) | (((word + spread8(6)) & kHighNibbles) >> 4)) == spread8(0x33);
}

/// The number that the eight digits of `word` stand for, read first byte
/// lowest (see holds_eight_digits): three multiplications, pairs of digits,
/// then fours, then the eight.
constexpr std::uint32_t eight_digits_value(std::uint64_t word) {
  std::uint64_t values = word - spread8('0');
  values = values * 10 + (values >> 8);  // each pair in its lower byte
  constexpr std::uint64_t kEveryFourth = 0x000000FF000000FFULL;
  return static_cast<std::uint32_t>(((values & kEveryFourth) * (100 + (1000000ULL << 32)) +
                                     ((values >> 16) & kEveryFourth) * (1 + (10000ULL << 32))) >>
                                    32);
}

}  // namespace inkwick::text
