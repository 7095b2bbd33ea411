/*
 * Checks how typed text becomes an amount value and how such values add up in a subtotal. Fixed
 * tables pin single results, and seeded random input compares the code with a second way of
 * getting the same answer. The subtotal tests pass their texts through amount_value first, so a
 * fault in reading can show up there too.
 */
#include "ledger/subtotal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "ledger/amount_value.h"

namespace inkwick::ledger {
namespace {

TEST(AmountValue, ReadsTheLongestDecimalPrefix) {
  struct Case {
    std::string text;
    AmountValue value;
  };
  // The value is sign, digits and power of ten: "1.50e2" has digits 150 and power -2 + 2 = 0. In
  // the last case the length 2 keeps the null character in the string, and the split literal stops
  // "\0" and "5" from joining into one octal escape.
  const std::vector<Case> cases = {
      {"12.50", {false, 1250, -2}},
      {"5.00", {false, 500, -2}},
      {"120", {false, 120, 0}},
      {"1.2.3", {false, 12, -1}},
      {"  -3.5", {true, 35, -1}},
      {"\t\v\f\r\n 9", {false, 9, 0}},
      {"+7", {false, 7, 0}},
      {"-.5", {true, 5, -1}},
      {"5.", {false, 5, 0}},
      {"500 Inkwic", {false, 500, 0}},
      {"1e3", {false, 1, 3}},
      {"1.5E-2", {false, 15, -3}},
      {"1.50e2", {false, 150, 0}},
      {"2e", {false, 2, 0}},
      {"2e+x", {false, 2, 0}},
      {"1e99999999", {false, 1, 99999999}},
      {"12345678.50", {false, 123456785, -1}},  // only the first 10 characters
      {"9999999999", {false, 9999999999, 0}},
      // Worth nothing:
      {"", {}}, {" Inkwick", {}}, {"abc", {}}, {"$5", {}}, {".", {}}, {"-", {}}, {"-0", {}},
      {"0.00", {}}, {"0e5", {}}, {"inf", {}}, {"nan", {}}, {"0x1A", {}}, {"x1", {}},
      {std::string("\0" "5", 2), {}},
  };
  for (const Case& c : cases) EXPECT_EQ(amount_value(c.text), c.value) << '"' << c.text << '"';
}

TEST(AmountValue, TheShortWayForPlainAmountsAgreesWithTheFullRule) {
  // Plain amounts (digits with at most one point) take a short way; every
  // text, plain or nearly so, must read as the full rule reads it.
  const std::vector<std::string> texts = {
      "12.50", "0.01", "99999.99", "120", "5.", ".5", ".", "", "0", "0.00", "000.10", "9999999999", "99999999999",
      "12345678.50", "1.2.3", "1..2", "12.5x", "12.5\n", "-12.5", "+1", " 12", "1e3", "1.5e2", "12.50 ", "1,5",
  };
  // This shows only that the two functions agree; the values themselves are pinned by the table in
  // the test before.
  for (const std::string& text : texts) EXPECT_EQ(amount_value(text), decimal_prefix_value(text)) << '"' << text << '"';

  // The fixed seed makes a failing text come up again on the next run.
  std::mt19937 random(1234);
  // The point stands here four times among 19 characters, so that texts with one point or several
  // come up often. Lengths up to 12 also go past the ten characters that are read.
  const std::string alphabet = "0123456789....e-+ x";
  std::uniform_int_distribution<std::size_t> length(0, 12);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  for (int i = 0; i < 20000; ++i) {
    std::string text(length(random), ' ');
    for (char& c : text) c = alphabet[pick(random)];
    // Stops at the first mismatch rather than reporting thousands.
    ASSERT_EQ(amount_value(text), decimal_prefix_value(text)) << '"' << text << '"';
  }
}

std::vector<std::string> repeated(const std::string& amount, std::size_t times) {
  return std::vector<std::string>(times, amount);
}

std::vector<std::string> joined(std::vector<std::string> first, const std::vector<std::string>& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

TEST(Subtotal, AddsAmountsExactlyAndPrintsEveryDigit) {
  struct Case {
    std::vector<std::string> amounts;
    std::string printed;
  };
  // The cases cover both ways into the sum: 1e-9 has the most decimal places that are still
  // gathered in words, while 9e20, 1e29 and 1e-30 go straight to the exact sums. Forty times 9e20
  // is 36 followed by 21 zeros.
  const std::vector<Case> cases = {
      {{}, "0"},
      {{"0.00"}, "0"},
      {{"19.75"}, "19.75"},
      {{"100"}, "100"},
      {{"19.99", "5.01", "120.50"}, "145.5"},
      {{"12345.67"}, "12345.67"},
      {{"12345678.50"}, "12345678.5"},
      {repeated("0.10", 10), "1"},
      {repeated("0.10", 1000), "100"},
      {{"999999.99", "0.01"}, "1000000"},
      {{"999999999", "1"}, "1000000000"},
      {{"9999999999", "9999999999"}, "19999999998"},
      {{"0.5", "1e-9", "123456789"}, "123456789.500000001"},
      {{"5", "-8.25"}, "-3.25"},
      {{"-5", "5"}, "0"},
      {{"0.5", "-1e3"}, "-999.5"},
      {joined({"1e-8"}, repeated("9999999999", 40)), "399999999960.00000001"},
      // Far beyond any 64-bit word.
      {joined(repeated("9e20", 40), {"0.5"}), "36" + std::string(21, '0') + ".5"},
      {{"1000e-33"}, "0." + std::string(29, '0') + "1"},
      {{"1e29", "1e-30"}, "1" + std::string(29, '0') + "." + std::string(29, '0') + "1"},
  };
  for (const Case& c : cases) {
    Subtotal subtotal;
    for (const std::string& amount : c.amounts) subtotal.add(amount_value(amount));
    EXPECT_EQ(subtotal.text(), c.printed) << c.amounts.size() << " amounts, first " << (c.amounts.empty() ? "" : c.amounts[0]);
    // Amounts exactly at the limits, such as 1e29 and 1e-30, must be added and not counted as left
    // out.
    EXPECT_EQ(subtotal.left_out(), 0U);
  }
}

/// Cents as the subtotal prints them: "-12.3" for -1230.
std::string cents_text(std::int64_t cents) {
  // The sign is taken off first, because the remainder of a negative number would be negative too.
  const auto whole = static_cast<std::uint64_t>(cents < 0 ? -cents : cents);
  std::string text = std::to_string(whole / 100);
  const std::uint64_t rest = whole % 100;
  // The tenths digit is written even when it is 0, so 5 cents give "0.05"; a hundredths digit of 0
  // is dropped, as in "12.3".
  if (rest != 0) text += "." + std::to_string(rest / 10) + (rest % 10 != 0 ? std::to_string(rest % 10) : "");
  return (cents < 0 ? "-" : "") + text;
}

TEST(Subtotal, AgreesWithASumOfWholeCentsOverManyRandomAmounts) {
  std::mt19937_64 random(20061);
  // The widest text, "-999999.99", has exactly ten characters, so amount_value reads every amount
  // whole.
  std::uniform_int_distribution<std::int64_t> cents(-99'999'999, 99'999'999);
  Subtotal subtotal;
  std::int64_t expected = 0;
  for (int i = 0; i < 20000; ++i) {
    const std::int64_t amount = cents(random);
    expected += amount;
    subtotal.add(amount_value(cents_text(amount)));
    // Asking for the text between additions also checks that text() leaves the running subtotal
    // fit to go on.
    if (i % 997 == 0) {
      ASSERT_EQ(subtotal.text(), cents_text(expected)) << "after " << i + 1 << " amounts";
    }
  }
  EXPECT_EQ(subtotal.text(), cents_text(expected));
}

TEST(Subtotal, LeavesOutAndCountsAmountsBeyondThirtyDigitsEitherSideOfThePoint) {
  Subtotal subtotal;
  // 10e29 is 1e30 and has 31 whole digits; 15e-31 needs 31 decimal places. Only 2 and -9e29 are
  // added.
  for (const char* amount : {"1e30", "10e29", "15e-31", "1e99999999", "-1e-99999", "2", "-9e29"}) subtotal.add(amount_value(amount));
  EXPECT_EQ(subtotal.left_out(), 5U);
  // 2 - 9e29 is minus a 30-digit number: an 8, then 28 nines, then an 8.
  EXPECT_EQ(subtotal.text(), "-" + std::string(1, '8') + std::string(28, '9') + "8");
}

}  // namespace
}  // namespace inkwick::ledger
