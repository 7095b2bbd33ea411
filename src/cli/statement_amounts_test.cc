/*
 * Checks both reading functions against one table of fields, from plain numbers to signs,
 * currencies and refusals. Each case gives the decimal mark the field should show and, separately,
 * the mark to read it with, so neither check depends on the other's result. An empty expected
 * amount stands for a refusal.
 */
#include "cli/statement_amounts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace inkwick::cli {
namespace {

struct Case {
  std::string field;
  DecimalMark shows;  ///< what the field tells of the decimal mark
  // Kept apart from shows because one field can be read in several ways: "1,234" shows nothing,
  // gives 1234.00 with no mark known and is refused with a comma.
  DecimalMark read_with;
  std::string amount;  ///< "-12.50"; empty when refused
};

// Some literals are split after a hex escape because such an escape takes in every hex digit that
// follows: unsplit, the 234 after \xA0 would become part of it.
const std::vector<Case> kCases = {
    {"12.50", DecimalMark::point, DecimalMark::point, "12.50"},
    {"-4.5", DecimalMark::point, DecimalMark::point, "-4.50"},
    {"1,234.56", DecimalMark::point, DecimalMark::point, "1234.56"},
    {"1.234,56", DecimalMark::comma, DecimalMark::comma, "1234.56"},
    {"1 234,56", DecimalMark::comma, DecimalMark::comma, "1234.56"},
    {"1\xC2\xA0" "234,56", DecimalMark::comma, DecimalMark::comma, "1234.56"},
    {"1'234.50", DecimalMark::point, DecimalMark::point, "1234.50"},
    {"1,234,567", DecimalMark::point, DecimalMark::point, "1234567.00"},
    {"1.234.567", DecimalMark::comma, DecimalMark::comma, "1234567.00"},
    {"1,234", DecimalMark::unknown, DecimalMark::unknown, "1234.00"},
    {"1,234", DecimalMark::unknown, DecimalMark::comma, ""},  // three decimal places
    {"-3,80", DecimalMark::comma, DecimalMark::comma, "-3.80"},
    {"12", DecimalMark::unknown, DecimalMark::point, "12.00"},
    {".5", DecimalMark::point, DecimalMark::point, "0.50"},
    {"007.10", DecimalMark::point, DecimalMark::point, "7.10"},
    {"12.500", DecimalMark::unknown, DecimalMark::point, "12.50"},
    {"$12.34", DecimalMark::point, DecimalMark::point, "12.34"},
    {"-$12.34", DecimalMark::point, DecimalMark::point, "-12.34"},
    {"$-12.34", DecimalMark::point, DecimalMark::point, "-12.34"},
    {"($12.34)", DecimalMark::point, DecimalMark::point, "-12.34"},
    {"12.34-", DecimalMark::point, DecimalMark::point, "-12.34"},
    {"+12.34", DecimalMark::point, DecimalMark::point, "12.34"},
    {"\xE2\x88\x92" "7,00 \xE2\x82\xAC", DecimalMark::comma, DecimalMark::comma, "-7.00"},
    {"\xC2\xA3" "3.20", DecimalMark::point, DecimalMark::point, "3.20"},
    {"EUR -5,00", DecimalMark::comma, DecimalMark::comma, "-5.00"},
    {"5.00 USD", DecimalMark::point, DecimalMark::point, "5.00"},
    {"-0.00", DecimalMark::point, DecimalMark::point, "0.00"},
    {"  42.00  ", DecimalMark::point, DecimalMark::point, "42.00"},
    // Refused.
    {"12.345", DecimalMark::unknown, DecimalMark::point, ""},
    {"1.2.3", DecimalMark::comma, DecimalMark::comma, "123.00"},  // points between groups where the mark is a comma
    {"1.2.3", DecimalMark::comma, DecimalMark::point, ""},
    {"--5", DecimalMark::unknown, DecimalMark::point, ""},
    {"-(5)", DecimalMark::unknown, DecimalMark::point, ""},
    {"(5", DecimalMark::unknown, DecimalMark::point, ""},
    {"abc", DecimalMark::unknown, DecimalMark::point, ""},
    {"5 CR", DecimalMark::unknown, DecimalMark::point, ""},
    {"$", DecimalMark::unknown, DecimalMark::point, ""},
    {"1e3", DecimalMark::unknown, DecimalMark::point, ""},
};

TEST(StatementAmounts, ReadAsBanksWriteThem) {
  for (const Case& c : kCases) {
    EXPECT_EQ(decimal_mark_shown(c.field), c.shows) << c.field;
    StatementAmount amount;
    const std::string problem = read_statement_amount(c.field, c.read_with, amount);
    // Checks only that some reason is given, not which one, and leaves amount unread.
    if (c.amount.empty()) {
      EXPECT_NE(problem, "") << c.field;
      continue;
    }
    // Ends the whole test at the first field that should be read but is not, as amount then holds
    // no result to compare; the EXPECT checks let the loop go on.
    ASSERT_EQ(problem, "") << c.field;
    // The sign is put back in front because text carries none; the "-0.00" case expects "0.00" and
    // so pins that zero is not negative.
    EXPECT_EQ((amount.negative ? "-" : "") + amount.text, c.amount) << c.field;
  }
}

}  // namespace
}  // namespace inkwick::cli
