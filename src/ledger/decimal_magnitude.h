// A non-negative decimal number of any size, held exactly: base-10^9 limbs
// and a count of digits after the point. Additions that land in the lowest
// limb are gathered in one 64-bit word first, so adding up a long column of
// amounts costs a multiplication and an addition each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace inkwick::ledger {

class DecimalMagnitude {
 public:
  /// Adds digits x 10^power exactly; `digits` must be below 10^10.
  void add(std::uint64_t digits, std::int64_t power);

  /// Subtracts `smaller`, which must not exceed this number.
  void subtract(DecimalMagnitude smaller);

  /// Whether this number is below `other`.
  [[nodiscard]] bool less_than(DecimalMagnitude other) const;

  /// Plain decimal: every digit, no trailing zeros after the point, no point
  /// left at the end; "0" for zero.
  [[nodiscard]] std::string text() const;

 private:
  /// Holds the same number with `scale` digits after the point (not fewer
  /// than now).
  void rescale(std::int64_t scale);
  /// Adds `value` units of the limb at `index`.
  void add_at(std::size_t index, std::uint64_t value);
  /// Moves the gathered additions into the limbs.
  void settle();
  [[nodiscard]] DecimalMagnitude settled() const;
  void drop_leading_zero_limbs();

  std::vector<std::uint32_t> limbs_;  ///< least significant first, no zero on top
  std::int64_t scale_ = 0;            ///< digits after the point
  std::uint64_t pending_ = 0;         ///< not yet in the limbs, in units of the lowest limb
};

}  // namespace inkwick::ledger
