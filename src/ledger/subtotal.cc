#include "ledger/subtotal.h"

namespace inkwick::ledger {
namespace {

std::int64_t digit_count(std::uint64_t n) {
  std::int64_t count = 1;
  for (; n >= 10; n /= 10) ++count;
  return count;
}

bool can_be_added(const AmountValue& amount) {
  return -amount.power <= kMostFractionDigits && digit_count(amount.digits) + amount.power <= kMostWholeDigits;
}

}  // namespace

void Subtotal::add(const AmountValue& amount) {
  if (amount.digits == 0) return;
  if (!can_be_added(amount)) {
    ++left_out_;
    return;
  }
  (amount.negative ? taken_ : added_).add(amount.digits, amount.power);
}

std::string Subtotal::text() const {
  if (added_.less_than(taken_)) {
    DecimalMagnitude owed = taken_;
    owed.subtract(added_);
    return "-" + owed.text();
  }
  DecimalMagnitude sum = added_;
  sum.subtract(taken_);
  return sum.text();
}

}  // namespace inkwick::ledger
