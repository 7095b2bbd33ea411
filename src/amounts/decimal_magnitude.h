// A non-negative decimal number of any size, held exactly: base-10^9 limbs
// and a count of digits after the point.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace inkwick::amounts {

class DecimalMagnitude {
 public:
  /// Adds digits x 10^power exactly.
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
  /// Adds `value` (below 10^18) units of the limb at `index`.
  void add_at(std::size_t index, std::uint64_t value);
  void drop_leading_zero_limbs();

  std::vector<std::uint32_t> limbs_;  ///< least significant first, no zero on top
  std::int64_t scale_ = 0;            ///< digits after the point
};

}  // namespace inkwick::amounts
