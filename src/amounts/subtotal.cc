/*
 * Keeps an exact running total as two non-negative sums, one of positive and one of negative
 * amounts, so a sign is needed only when text() takes their difference. Small plain amounts are
 * gathered in counters by number of decimal places, and settle() moves these into the sums.
 * Amounts outside the digit limits are counted as left out instead of added. AmountAdder feeds an
 * amount that comes in pieces to one reader and adds its value at the last piece.
 */
#include "amounts/subtotal.h"

#include <algorithm>
#include <array>

namespace inkwick::amounts {
namespace {

std::int64_t digit_count(std::uint64_t n) {
  std::int64_t count = 1;
  for (; n >= 10; n /= 10) ++count;
  return count;
}

/// The words of an amount's whole number, the lowest first.
std::array<std::uint64_t, kHigherWords + 1> words_of(const AmountValue& amount) {
  std::array<std::uint64_t, kHigherWords + 1> words{};
  words[0] = amount.digits;
  std::copy(amount.higher.begin(), amount.higher.end(), words.begin() + 1);
  return words;
}

/// Whether the value, which is not 0, fits the digits the subtotal holds.
/// Trailing zeros of the digits do not count: 1000e-33 is 1e-30.
bool can_be_added(const AmountValue& amount) {
  if (amount.too_many_digits) return false;
  const auto words = words_of(amount);
  // Both searches for a nonzero word rely on the caller having turned zero away; with zero they
  // would run past the array.
  std::size_t lowest = 0;  // the lowest word that is not 0
  while (words[lowest] == 0) ++lowest;
  std::size_t highest = words.size() - 1;  // the highest word that is not 0
  while (words[highest] == 0) --highest;
  std::int64_t trailing_zeros = static_cast<std::int64_t>(lowest) * kWordDigits;
  for (std::uint64_t word = words[lowest]; word % 10 == 0; word /= 10) ++trailing_zeros;
  const std::int64_t count = static_cast<std::int64_t>(highest) * kWordDigits + digit_count(words[highest]);
  const std::int64_t power = amount.power + trailing_zeros;
  // For 12.50, held as 1250 x 10^-2, there is 1 trailing zero, so the power becomes -1: one
  // fraction digit, and 4 - 1 - 1 = 2 whole digits.
  return -power <= kMostFractionDigits && count - trailing_zeros + power <= kMostWholeDigits;
}

}  // namespace

void Subtotal::add_exactly(const AmountValue& amount) {
  const auto words = words_of(amount);
  // An amount with too many digits has its words unset and would look like zero here, so it is let
  // through to be counted as left out.
  if (!amount.too_many_digits && std::ranges::all_of(words, [](std::uint64_t word) { return word == 0; })) return;
  if (!can_be_added(amount)) {
    ++left_out_;
    return;
  }
  DecimalMagnitude& sum = amount.negative ? taken_ : added_;
  for (std::size_t i = 0; i < words.size(); ++i) {
    // Word i stands 18 x i places higher: with power -2, words[1] is added at power 16.
    sum.add(words[i], amount.power + static_cast<std::int64_t>(i) * kWordDigits);
  }
}

void Subtotal::add_other_text(std::string_view amount_text) {
  std::uint64_t digits = 0;
  std::int64_t places = 0;
  if (read_plain_amount(amount_text, digits, places) && digits < kGatheredBelow && places < kGatheredScales) {
    // The plain reading accepts no sign, so the amount is not negative; `places` picks the
    // counter.
    gather(false, digits, places);
    return;
  }
  add(amount_value(amount_text));
}

// Counter 2 holding 1250 adds 12.50 to its sum. Clearing the counters along the way keeps the
// total unchanged and makes a second call add nothing.
void Subtotal::settle() {
  for (std::size_t scale = 0; scale < added_by_scale_.size(); ++scale) {
    const auto power = -static_cast<std::int64_t>(scale);
    added_.add(added_by_scale_[scale], power);
    taken_.add(taken_by_scale_[scale], power);
    added_by_scale_[scale] = 0;
    taken_by_scale_[scale] = 0;
  }
  gathered_ = 0;
}

std::string Subtotal::text() const {
  // Settling a copy lets this stay const and leaves the gathered counters as they are.
  Subtotal whole = *this;
  whole.settle();
  // Equal sums take the other path and give "0", without a minus sign.
  if (whole.added_.less_than(whole.taken_)) {
    DecimalMagnitude owed = whole.taken_;
    owed.subtract(whole.added_);
    std::string text(1, '-');
    text += owed.text();
    return text;
  }
  DecimalMagnitude sum = whole.added_;
  sum.subtract(whole.taken_);
  return sum.text();
}

void AmountAdder::take_piece(std::string_view text, bool ends) {
  running_amount_.take(text);
  running_on_ = !ends;
  if (ends) {
    subtotal_.add(running_amount_.value());
    // The next amount needs a fresh reader, or its digits would continue this one. An empty last
    // piece still ends the amount.
    running_amount_ = AmountReader{};
  }
}

}  // namespace inkwick::amounts
