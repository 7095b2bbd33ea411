#include "platform/text_mode.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)
#include <emmintrin.h>
#define INKWICK_TEXT_MODE_WITH_SSE2 1
#endif

namespace inkwick::platform {
namespace {

#ifdef INKWICK_TEXT_MODE_WITH_SSE2

constexpr std::ptrdiff_t kBlock = 64;

__m128i load16(const char* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }
void store16(char* at, __m128i bytes) { _mm_storeu_si128(reinterpret_cast<__m128i*>(at), bytes); }

/// One bit for each of the 16 positions from `at` that holds a '\r' with a
/// '\n' right after it (reads 17 bytes).
std::uint64_t line_ends_in_16(const char* at) {
  const __m128i returns = _mm_cmpeq_epi8(load16(at), _mm_set1_epi8('\r'));
  const __m128i feeds = _mm_cmpeq_epi8(load16(at + 1), _mm_set1_epi8('\n'));
  return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_and_si128(returns, feeds)));
}

/// Copies 64 bytes from `from` to `to`; all are read before any is written.
void copy_block(char* to, const char* from) {
  const __m128i a = load16(from);
  const __m128i b = load16(from + 16);
  const __m128i c = load16(from + 32);
  const __m128i d = load16(from + 48);
  store16(to, a);
  store16(to + 16, b);
  store16(to + 32, c);
  store16(to + 48, d);
}

/// The bulk of the work, 64 bytes at a time: a block without a line end is
/// moved whole, and a block with one line end (lines are usually longer than
/// a block) is moved in two overlapping copies that leave its '\r' out. Other
/// blocks go one line end at a time. Stops with fewer than 129 bytes left.
void drop_in_blocks(char*& out, const char*& in, const char* end) {
  while (end - in > 2 * kBlock) {
    const std::uint64_t line_ends = line_ends_in_16(in) | line_ends_in_16(in + 16) << 16 |
                                    line_ends_in_16(in + 32) << 32 | line_ends_in_16(in + 48) << 48;
    if (line_ends == 0) {
      copy_block(out, in);  // out <= in: writes only what was read
      out += kBlock;
      in += kBlock;
      continue;
    }
    const auto at = static_cast<std::ptrdiff_t>(std::countr_zero(line_ends));
    // Both copies end at out + at + 64 at most, short of the unread input at
    // in + 64, once out lags in by 64 or more.
    if ((line_ends & (line_ends - 1)) == 0 && in - out >= kBlock) {
      copy_block(out, in);
      copy_block(out + at, in + at + 1);
      out += kBlock - 1;
      in += kBlock;
      continue;
    }
    std::memmove(out, in, static_cast<std::size_t>(at));
    out += at;
    in += at + 1;
  }
}

#endif

}  // namespace

std::string to_stored_text(std::string_view text) {
  std::string stored;
  stored.reserve(text.size() + text.size() / 16 + 2);
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t line_feed = text.find('\n', start);
    if (line_feed == std::string_view::npos) {
      stored.append(text.substr(start));
      break;
    }
    stored.append(text.substr(start, line_feed - start));
    stored.append("\r\n");
    start = line_feed + 1;
  }
  return stored;
}

std::string with_screen_line_ends(std::string_view text, bool& after_carriage_return) {
  std::string shown;
  shown.reserve(text.size() + text.size() / 16 + 1);
  for (const char c : text) {
    if (c == '\n' && !after_carriage_return) shown.push_back('\r');
    shown.push_back(c);
    after_carriage_return = c == '\r';
  }
  return shown;
}

std::size_t drop_carriage_returns_before_line_feeds(std::span<char> bytes) {
  char* const begin = bytes.data();
  char* const end = begin + bytes.size();
  char* out = begin;
  const char* in = begin;
#ifdef INKWICK_TEXT_MODE_WITH_SSE2
  drop_in_blocks(out, in, end);
#endif
  while (in < end) {
    const auto* cr = static_cast<const char*>(std::memchr(in, '\r', static_cast<std::size_t>(end - in)));
    const char* stop = cr ? cr : end;
    const auto run = static_cast<std::size_t>(stop - in);
    if (out != in) std::memmove(out, in, run);
    out += run;
    in = stop;
    if (cr == nullptr) break;
    // Keep the '\r' unless a '\n' follows it.
    if (cr + 1 == end || cr[1] != '\n') *out++ = '\r';
    in = cr + 1;
  }
  return static_cast<std::size_t>(out - begin);
}

ReadResult TextModeInputFile::read_held_carriage_return(char& out) {
  char next = 0;
  out = '\r';
  const ReadResult got = read_stored(std::span<char>(&next, 1));
  if (got.error) {
    // The '\r' waits for the read to be tried again.
    held_ = '\r';
    has_held_ = true;
    return got;
  }
  if (got.size == 0) return {1, {}};  // the end: plain text
  if (next == '\n') {
    out = '\n';
  } else {
    held_ = next;
    has_held_ = true;
  }
  return {1, {}};
}

ReadResult TextModeInputFile::read(std::span<char> buffer) {
  if (buffer.empty()) return {};
  for (;;) {
    std::size_t count = 0;
    if (has_held_) {
      if (held_ == '\r' && buffer.size() == 1) {
        has_held_ = false;
        return read_held_carriage_return(buffer[0]);
      }
      buffer[0] = held_;
      count = 1;
    }
    ReadResult stored;
    if (buffer.size() > count) stored = read_stored(buffer.subspan(count));
    if (stored.error) return {0, stored.error};  // a held byte stays held
    has_held_ = false;
    if (stored.size == 0) return {count, {}};  // the end (a held '\r' is plain text), or a full one-byte buffer
    count = drop_carriage_returns_before_line_feeds(buffer.first(count + stored.size));
    if (buffer[count - 1] == '\r') {
      held_ = '\r';
      has_held_ = true;
      --count;
    }
    if (count > 0) return {count, {}};
  }
}

}  // namespace inkwick::platform
