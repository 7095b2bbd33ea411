#include "ledger/amount_scan.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)
#include <emmintrin.h>
#define INKWICK_SCAN_WITH_SSE2 1
#endif

namespace inkwick::ledger {
namespace {

bool stops_an_amount(char c) { return c == '\n' || c == 'N'; }

#ifdef INKWICK_SCAN_WITH_SSE2

/// Characters that must stand after a '$' for its amount to be read in place.
constexpr std::size_t kReadAhead = 16;
static_assert(kAmountTextLength < kReadAhead);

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

/// The length of the amount that starts at `text`, with kReadAhead
/// characters standing there: up to the first line feed or 'N', at most
/// kAmountTextLength. No branch depends on the text.
std::size_t amount_length(const char* text) {
  const __m128i bytes = load16(text);
  const unsigned stops = bytes_equal(bytes, '\n') | bytes_equal(bytes, 'N') | (1U << kAmountTextLength);
  return static_cast<std::size_t>(std::countr_zero(stops));
}

#else

constexpr std::size_t kReadAhead = kAmountTextLength;

std::size_t amount_length(const char* text) {
  std::size_t length = 0;
  while (length < kAmountTextLength && !stops_an_amount(text[length])) ++length;
  return length;
}

#endif

}  // namespace

#ifdef INKWICK_SCAN_WITH_SSE2

const char* AmountScanner::scan_in_place(const char* at, const char* end) {
  if (end - at <= static_cast<std::ptrdiff_t>(kReadAhead)) return at;
  const char* const last = end - kReadAhead;  // a '$' before this has its amount in place
  const char* next = at;                      // characters before this were copied into an amount
  const char* block = at;
  for (; block + 64 <= last; block += 64) {
    for (std::uint64_t dollars = dollars_in_64(block); dollars != 0; dollars &= dollars - 1) {
      const char* dollar = block + std::countr_zero(dollars);
      if (dollar < next) continue;
      const std::size_t length = amount_length(dollar + 1);
      if (length > 0) found_(std::string_view(dollar + 1, length));
      next = dollar + 1 + length;  // the stop character is looked at again
    }
  }
  return next > block ? next : block;
}

#else

const char* AmountScanner::scan_in_place(const char* at, const char* end) {
  while (end - at > static_cast<std::ptrdiff_t>(kReadAhead)) {
    const void* found = std::memchr(at, '$', static_cast<std::size_t>(end - at) - kReadAhead);
    if (found == nullptr) return end - kReadAhead;
    const char* amount = static_cast<const char*>(found) + 1;
    const std::size_t length = amount_length(amount);
    if (length > 0) found_(std::string_view(amount, length));
    at = amount + length;  // the stop character is looked at again
  }
  return at;
}

#endif

void AmountScanner::scan(std::string_view piece) {
  const char* at = piece.data();
  const char* const end = at + piece.size();
  if (copying_) at = copy_amount(at, end);
  at = scan_in_place(at, end);
  // The last few characters: an amount there may go on in the next piece.
  while (at < end) {
    const void* dollar = std::memchr(at, '$', static_cast<std::size_t>(end - at));
    if (dollar == nullptr) return;
    copying_ = true;
    copied_ = 0;
    at = copy_amount(static_cast<const char*>(dollar) + 1, end);
  }
}

const char* AmountScanner::copy_amount(const char* at, const char* end) {
  for (; at < end; ++at) {
    if (stops_an_amount(*at)) {
      end_amount();
      return at;
    }
    text_[copied_++] = *at;
    if (copied_ == text_.size()) {
      end_amount();
      return at + 1;
    }
  }
  return at;
}

void AmountScanner::end_amount() {
  copying_ = false;
  if (copied_ > 0) found_(std::string_view(text_.data(), copied_));
}

void AmountScanner::finish() {
  if (copying_) end_amount();
}

}  // namespace inkwick::ledger
