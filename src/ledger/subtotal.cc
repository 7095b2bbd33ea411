/*
 * Keeps one sum of the positive amounts and one of the negative, both unsigned, so that signs
 * matter only when the text is made. The sum holds large exponents and fine fractions through
 * add_exactly, while settle empties the gathered words into it.
 */
#include "ledger/subtotal.h"

namespace inkwick::ledger {
namespace {

std::int64_t digit_count(std::uint64_t n) {
  std::int64_t count = 1;
  for (; n >= 10; n /= 10) ++count;
  return count;
}

/// Whether the value fits the digits the subtotal holds. Trailing zeros of
/// the digits do not count: 1000e-33 is 1e-30.
bool can_be_added(AmountValue amount) {
  // Ends only because add_exactly turns zero digits away first.
  while (amount.digits % 10 == 0) {
    amount.digits /= 10;
    ++amount.power;
  }
  // 1e29 counts 1 + 29 = 30 whole digits and fits; 1e30 counts 31.
  return -amount.power <= kMostFractionDigits && digit_count(amount.digits) + amount.power <= kMostWholeDigits;
}

}  // namespace

void Subtotal::add_exactly(const AmountValue& amount) {
  if (amount.digits == 0) return;
  if (!can_be_added(amount)) {
    ++left_out_;
    return;
  }
  (amount.negative ? taken_ : added_).add(amount.digits, amount.power);
}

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
  // A copy is settled, as this method is const.
  Subtotal whole = *this;
  whole.settle();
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

}  // namespace inkwick::ledger
