// The amounts of a bank statement as banks write them: "1,234.56",
// "1.234,56", "1 234,56", with a currency sign, a minus sign or parentheses.
#pragma once

#include <string>
#include <string_view>

namespace inkwick::cli {

enum class DecimalMark {
  unknown,  ///< nothing shows it: every amount is whole
  point,
  comma,
};

/// What one amount tells of the statement's decimal mark: the mark that
/// stands before its last one or two digits, or the one that is not its
/// thousands separator. "1,234" (one separator before three digits) tells
/// nothing.
DecimalMark decimal_mark_shown(std::string_view field);

struct StatementAmount {
  bool negative = false;
  /// Without a sign, as the amount question takes it: digits, a point and
  /// two digits, without leading zeros ("0.50", "1234.56").
  std::string text;

  [[nodiscard]] bool zero() const { return text == "0.00"; }
};

/// Reads an amount with the statement's decimal mark (with none known, both
/// '.' and ',' separate thousands). Returns why it cannot be read; empty when
/// it was.
std::string read_statement_amount(std::string_view field, DecimalMark mark, StatementAmount& amount);

/// Whether the field holds nothing but blanks.
bool is_empty_amount(std::string_view field);

}  // namespace inkwick::cli
