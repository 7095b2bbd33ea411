/*
 * Does exact arithmetic on base-10^9 limbs that share one count of fraction digits. Numbers are
 * first brought to a common scale, which rescale() only raises, so no digit is lost; the work then
 * goes limb by limb with a carry or a borrow. Zero has no limbs, and the top limb is kept nonzero
 * because less_than() compares lengths and text() prints the top limb unpadded.
 */
#include "amounts/decimal_magnitude.h"

#include <algorithm>
#include <array>

namespace inkwick::amounts {
namespace {

constexpr std::uint64_t kBase = 1'000'000'000;
constexpr std::int64_t kLimbDigits = 9;
constexpr std::array<std::uint64_t, kLimbDigits> kPowersOfTen = {1,         10,         100,
                                                                    1'000,     10'000,     100'000,
                                                                    1'000'000, 10'000'000, 100'000'000};

std::size_t to_size(std::int64_t n) { return static_cast<std::size_t>(n); }

}  // namespace

void DecimalMagnitude::add(std::uint64_t digits, std::int64_t power) {
  if (digits == 0) return;
  // Raising the scale first makes the shift below non-negative, as the index and the remainder
  // need.
  if (-power > scale_) rescale(-power);
  const std::int64_t shift = power + scale_;
  // At scale 2, 5 x 10^10 has shift 12: the factor is 10^3 and the index 1, so limb 1 gains 5000.
  const std::uint64_t factor = kPowersOfTen[to_size(shift % kLimbDigits)];
  // One limb's worth of digits at a time, so each product stays below 10^18.
  for (std::size_t index = to_size(shift / kLimbDigits); digits != 0; ++index, digits /= kBase) {
    add_at(index, digits % kBase * factor);
  }
}

void DecimalMagnitude::add_at(std::size_t index, std::uint64_t value) {
  std::uint64_t carry = value;
  // Stops once nothing is left to carry, so a limb added on top is never left at zero.
  for (std::size_t i = index; carry != 0; ++i) {
    if (i >= limbs_.size()) limbs_.resize(i + 1, 0);
    const std::uint64_t sum = limbs_[i] + carry % kBase;
    carry = carry / kBase + sum / kBase;
    limbs_[i] = static_cast<std::uint32_t>(sum % kBase);
  }
}

void DecimalMagnitude::rescale(std::int64_t scale) {
  const std::int64_t more = scale - scale_;
  if (more <= 0) return;
  scale_ = scale;
  // Zero must stay without limbs; inserting some would put zeros on top.
  if (limbs_.empty()) return;
  // Whole limbs move by insertion and the remaining digits by multiplication: 11 more places
  // insert one zero limb and multiply by 100.
  limbs_.insert(limbs_.begin(), to_size(more / kLimbDigits), 0);
  const std::uint64_t factor = kPowersOfTen[to_size(more % kLimbDigits)];
  std::uint64_t carry = 0;
  for (std::uint32_t& limb : limbs_) {
    const std::uint64_t product = limb * factor + carry;
    limb = static_cast<std::uint32_t>(product % kBase);
    carry = product / kBase;
  }
  if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
}

void DecimalMagnitude::drop_leading_zero_limbs() {
  while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
}

bool DecimalMagnitude::less_than(DecimalMagnitude other) const {
  DecimalMagnitude self = *this;
  const std::int64_t scale = std::max(self.scale_, other.scale_);
  self.rescale(scale);
  other.rescale(scale);
  // At equal scales, with no zero on top, the longer number is the larger; equal lengths are
  // decided from the top limb down.
  if (self.limbs_.size() != other.limbs_.size()) return self.limbs_.size() < other.limbs_.size();
  return std::lexicographical_compare(self.limbs_.rbegin(), self.limbs_.rend(), other.limbs_.rbegin(),
                                      other.limbs_.rend());
}

void DecimalMagnitude::subtract(DecimalMagnitude smaller) {
  const std::int64_t scale = std::max(scale_, smaller.scale_);
  rescale(scale);
  smaller.rescale(scale);
  std::uint64_t borrow = 0;
  for (std::size_t i = 0; i < limbs_.size(); ++i) {
    const std::uint64_t take = borrow + (i < smaller.limbs_.size() ? smaller.limbs_[i] : 0);
    borrow = limbs_[i] < take ? 1 : 0;
    // The base is added before taking away, so the unsigned difference cannot wrap: 0 less 1
    // leaves 999999999 and borrows 1 from the next limb. A borrow out of the top limb would be
    // lost, hence the precondition that `smaller` is not larger.
    limbs_[i] = static_cast<std::uint32_t>(limbs_[i] + borrow * kBase - take);
  }
  drop_leading_zero_limbs();
}

std::string DecimalMagnitude::text() const {
  if (limbs_.empty()) return "0";
  std::string digits = std::to_string(limbs_.back());
  for (auto limb = limbs_.rbegin() + 1; limb != limbs_.rend(); ++limb) {
    const std::string part = std::to_string(*limb);
    // Limbs below the top need their leading zeros: limbs 5 and 1, lowest first, print as
    // "1000000005".
    digits.append(to_size(kLimbDigits) - part.size(), '0');
    digits.append(part);
  }
  const std::size_t scale = to_size(scale_);
  if (scale == 0) return digits;
  // Makes sure a digit stands before the point: 5 at scale 2 becomes "005", then "0.05".
  if (digits.size() <= scale) digits.insert(0, scale - digits.size() + 1, '0');
  digits.insert(digits.size() - scale, 1, '.');
  // The point is already in place and stops this from eating zeros of the whole part: "100.00"
  // becomes "100." and then "100".
  digits.erase(digits.find_last_not_of('0') + 1);
  if (digits.back() == '.') digits.pop_back();
  return digits;
}

}  // namespace inkwick::amounts
