#include "amounts/amount_scan.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)
#include <emmintrin.h>
#define INKWICK_SCAN_WITH_SSE2 1
#endif

namespace inkwick::amounts {
namespace {

bool stops_an_amount(char c) { return c == '\n' || c == 'N'; }

const char* find_dollar_plainly(const char* at, const char* end) {
  const void* found = std::memchr(at, '$', static_cast<std::size_t>(end - at));
  return found != nullptr ? static_cast<const char*>(found) : end;
}

const char* find_stop_plainly(const char* at, const char* end) {
  while (at < end && !stops_an_amount(*at)) ++at;
  return at;
}

#ifdef INKWICK_SCAN_WITH_SSE2

__m128i load16(const char* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }

unsigned bytes_equal(__m128i bytes, char c) {
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(c))));
}

/// One bit for each of the 64 characters from `at` that is a '$'. A line
/// holds about one amount, so a block of 64 rarely holds more than one, and
/// whether it does is better foreseen than for a block of 16.
std::uint64_t dollars_in_64(const char* at) {
  return std::uint64_t{bytes_equal(load16(at), '$')} | std::uint64_t{bytes_equal(load16(at + 16), '$')} << 16 |
         std::uint64_t{bytes_equal(load16(at + 32), '$')} << 32 | std::uint64_t{bytes_equal(load16(at + 48), '$')} << 48;
}

/// An amount as the entry dialogue writes it ends within its first block.
const char* find_stop_in_blocks(const char* at, const char* end) {
  for (; end - at >= 16; at += 16) {
    const __m128i bytes = load16(at);
    if (const unsigned stops = bytes_equal(bytes, '\n') | bytes_equal(bytes, 'N'); stops != 0) {
      return at + std::countr_zero(stops);
    }
  }
  return find_stop_plainly(at, end);
}

#else

const char* find_stop_in_blocks(const char* at, const char* end) { return find_stop_plainly(at, end); }

#endif

}  // namespace

#ifdef INKWICK_SCAN_WITH_SSE2

const char* AmountScanner::scan_blocks(const char* at, const char* end) {
  const char* next = at;  // characters before this belong to an amount
  const char* block = at;
  for (; end - block >= 64; block += 64) {
    for (std::uint64_t dollars = dollars_in_64(block); dollars != 0; dollars &= dollars - 1) {
      const char* const dollar = block + std::countr_zero(dollars);
      if (dollar < next) continue;
      next = read_amount(dollar + 1, end);
      if (running_on_) return end;
    }
  }
  return next > block ? next : block;
}

#else

const char* AmountScanner::scan_blocks(const char* at, const char*) { return at; }

#endif

/// The first line feed or 'N' in [at, end), or `end`.
const char* AmountScanner::find_stop(const char* at, const char* end) const {
  return plainly_ ? find_stop_plainly(at, end) : find_stop_in_blocks(at, end);
}

void AmountScanner::scan(std::string_view piece) {
  const char* at = piece.data();
  const char* const end = at + piece.size();
  if (running_on_) at = read_amount(at, end);
  if (!plainly_ && at < end) at = scan_blocks(at, end);
  while (at < end) {
    const char* const dollar = find_dollar_plainly(at, end);
    if (dollar == end) return;
    at = read_amount(dollar + 1, end);
  }
}

const char* AmountScanner::read_amount(const char* at, const char* end) {
  const char* const stop = find_stop(at, end);
  const std::string_view text(at, static_cast<std::size_t>(stop - at));
  if (stop == end) {
    // The amount may go on in the next piece.
    running_on_ = true;
    if (!text.empty()) {
      found_(text, false);
      handed_a_part_ = true;
    }
    return end;
  }
  if (!text.empty() || handed_a_part_) found_(text, true);
  running_on_ = false;
  handed_a_part_ = false;
  return stop;  // the stop character is looked at again
}

void AmountScanner::finish() {
  if (running_on_ && handed_a_part_) found_({}, true);
  running_on_ = false;
  handed_a_part_ = false;
}

}  // namespace inkwick::amounts
