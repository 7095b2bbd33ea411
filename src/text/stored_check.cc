#include "text/stored_check.h"

#include <bit>

namespace inkwick::text {
namespace {

constexpr std::uint64_t kWordFactor = 0x9E3779B97F4A7C15;
constexpr std::uint64_t kStateFactor = 0xC2B2AE3D27D4EB4F;
constexpr std::size_t kWord = 8;

/// Eight bytes as one number, the first the lowest, on any host.
std::uint64_t word_at(const unsigned char* bytes) {
  std::uint64_t word = 0;
  for (std::size_t i = kWord; i-- > 0;) word = word << 8 | bytes[i];
  return word;
}

/// Spreads every bit of `value` over all of it.
std::uint64_t finished(std::uint64_t value) {
  value ^= value >> 33;
  value *= 0xFF51AFD7ED558CCD;
  value ^= value >> 33;
  value *= 0xC4CEB9FE1A85EC53;
  return value ^ value >> 33;
}

}  // namespace

// Each step is one-to-one in the state for a given word, so two runs of bytes
// of one length that differ in a single word never end with the same value.
void StoredCheck::mix(std::uint64_t word) { state_ = std::rotl(state_ ^ word * kWordFactor, 31) * kStateFactor; }

void StoredCheck::add(std::string_view bytes) {
  const auto* next = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t left = bytes.size();
  std::size_t held = static_cast<std::size_t>(size_ % kWord);
  size_ += left;
  if (held != 0) {
    while (held < kWord && left > 0) {
      partial_[held++] = *next++;
      --left;
    }
    if (held < kWord) return;
    mix(word_at(partial_.data()));
  }
  for (; left >= kWord; left -= kWord, next += kWord) mix(word_at(next));
  for (std::size_t i = 0; i < left; ++i) partial_[i] = next[i];
}

std::uint64_t StoredCheck::value() const {
  StoredCheck last = *this;
  const auto held = static_cast<std::size_t>(size_ % kWord);
  if (held != 0) {
    for (std::size_t i = held; i < kWord; ++i) last.partial_[i] = 0;
    last.mix(word_at(last.partial_.data()));
  }
  return finished(last.state_ ^ size_);
}

std::string check_text(std::uint64_t check) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::string text(16, '0');
  for (std::size_t i = text.size(); i-- > 0; check >>= 4) text[i] = kDigits[check & 0xF];
  return text;
}

std::uint64_t check_of(std::string_view bytes) {
  StoredCheck check;
  check.add(bytes);
  return check.value();
}

}  // namespace inkwick::text
