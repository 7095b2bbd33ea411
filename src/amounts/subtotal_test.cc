/*
 * Tests that amount text is read by the decimal prefix rule and that a subtotal adds the results
 * without losing a digit. Fixed tables pin down the edge cases, while the quick ways of reading
 * are compared with slower ones on the same text. For long random numbers plain_value works the
 * answer out with strings alone, and plainly turns an AmountValue into the same form so that the
 * two can be compared. The random engines have fixed seeds, so a failure can be repeated. The
 * subtotal tests check the printed sum together with the count of amounts left out.
 */
#include "amounts/subtotal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "amounts/amount_value.h"
#include "support/ledger_texts.h"

namespace inkwick::amounts {

// GoogleTest finds this printer through the namespace of AmountValue, so it must stay outside the
// unnamed namespace below. The words are printed from the most significant down without padding:
// 1234567890123456789.5 shows as +{0 0 12 345678901234567895}e-1.
void PrintTo(const AmountValue& value, std::ostream* out) {
  *out << (value.negative ? "-" : "+") << "{" << value.higher[2] << " " << value.higher[1] << " " << value.higher[0]
       << " " << value.digits << "}e" << value.power << (value.too_many_digits ? " too many digits" : "");
}

namespace {

TEST(AmountValue, ReadsTheLongestDecimalPrefix) {
  struct Case {
    std::string text;
    AmountValue value;
  };
  // The expected values fix the exact split as well as the worth. 1234567890123456789.5 has twenty
  // digits, so the lowest eighteen stay in `digits`, the leading 12 goes into the first higher
  // word, and the power is -1. Short amounts keep their trailing zeros, as 5.00 does with 500 and
  // -2.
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
      {"12345678.50", {false, 1234567850, -2}},
      {"9999999999", {false, 9999999999, 0}},
      {"1234567890e-5", {false, 1234567890, -5}},  // an exponent past the tenth character counts
      {"123456789012345678.00", {false, 123456789012345678, 0}},  // 20 digits: the zeros go into the power
      {"1234567890123456789.5", {false, 345678901234567895, -1, {12}}},
      {std::string(40, '0') + "12.5", {false, 125, -1}},
      {"1" + std::string(40, '0'), {false, 1, 40}},  // zeros that do not fit one word go into the power
      {"-1" + std::string(17, '0') + ".5", {true, 5, -1, {1}}},
      {"1" + std::string(72, '1'), {false, 0, 0, {}, true}},
      {"1" + std::string(200, '0') + "1", {false, 0, 0, {}, true}},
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
  for (const std::string& text : texts) EXPECT_EQ(amount_value(text), decimal_prefix_value(text)) << '"' << text << '"';

  std::mt19937 random(1234);
  // Four points among nineteen characters make texts with one or more points common, so many
  // samples are plain amounts or only just fail to be.
  const std::string alphabet = "0123456789....e-+ x";
  // Both bounds are inclusive, so the empty text is drawn too, and lengths fall on either side of
  // ten characters.
  std::uniform_int_distribution<std::size_t> length(0, 12);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  for (int i = 0; i < 20000; ++i) {
    std::string text(length(random), ' ');
    for (char& c : text) c = alphabet[pick(random)];
    ASSERT_EQ(amount_value(text), decimal_prefix_value(text)) << '"' << text << '"';
  }
}

TEST(AmountValue, CentsReadInOneWordAsCharacterByCharacter) {
  // "0.50" to "99999.99" are read eight digits at once; each length, with
  // every byte that is no digit (or a digit where the point belongs) put at
  // each place in turn, must read as one character at a time reads it.
  const char kOthers[] = {'0', '7', '9', '.', '/', ':', ' ', 'x', '\x80', '\xB9', '\0', '\n'};
  for (std::size_t size = 1; size <= 10; ++size) {
    std::string cents(size, '5');
    // Puts the point before the last two characters: size 8 gives 55555.55 and size 3 gives .55,
    // while sizes 1 and 2 have no point.
    if (size >= 3) cents[size - 3] = '.';
    std::vector<std::string> texts = {cents};
    for (std::size_t at = 0; at < size; ++at) {
      // '/' and ':' are the ASCII neighbours of '0' and '9', and '\xB9' is '9' with its top bit
      // set, so a digit test over a whole word that is off by one or ignores the top bit shows up
      // here.
      for (const char other : kOthers) {
        texts.push_back(cents);
        texts.back()[at] = other;
      }
    }
    for (const std::string& text : texts) {
      // Both readers start from the same unlikely values, 1 and -1, so the comparisons below also
      // cover what a refused read leaves in its outputs.
      std::uint64_t digits = 1;
      std::int64_t places = -1;
      std::uint64_t expected_digits = 1;
      std::int64_t expected_places = -1;
      const bool read = read_plain_amount(text, digits, places);
      ASSERT_EQ(read, read_plain_amount_by_characters(text, expected_digits, expected_places)) << '"' << text << '"';
      EXPECT_EQ(digits, expected_digits) << '"' << text << '"';
      EXPECT_EQ(places, expected_places) << '"' << text << '"';
    }
  }
}

/// The rule of amount_value spelled out plainly over the whole text: the
/// significant digits as text, without zeros at either end, and the power of
/// ten of the last of them. Zero has no digits.
struct PlainValue {
  bool negative = false;
  std::string digits;
  std::int64_t power = 0;
  bool operator==(const PlainValue&) const = default;
};

// Traced on 1.50e2: the digits are 150 with two after the point and an exponent of 2. Dropping one
// trailing zero leaves 15 and a power of 1 - 2 + 2 = 1, which is 150 again.
PlainValue plain_value(std::string_view text) {
  std::size_t i = 0;
  const auto digit_at = [&](std::size_t at) { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
  while (i < text.size() && std::string_view(" \t\n\v\f\r").find(text[i]) != std::string_view::npos) ++i;
  PlainValue value;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) value.negative = text[i++] == '-';
  std::string digits;
  std::int64_t after_point = 0;
  while (digit_at(i)) digits += text[i++];
  if (i < text.size() && text[i] == '.') {
    // Steps over the point once, then counts each digit taken after it. A second point ends the
    // number, so 1.2.3 reads as 12 with one decimal place.
    for (++i; digit_at(i); ++after_point) digits += text[i++];
  }
  // Without a digit there is no number, whatever follows: .e5 is worth nothing, and a lone sign
  // loses its minus because the default value is returned.
  if (digits.empty()) return {};
  std::int64_t exponent = 0;
  // The exponent is scanned with its own index, and one without digits leaves the exponent at 0,
  // so 2e+x is worth 2.
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    const bool negative = j < text.size() && text[j] == '-';
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    // Exponents are held at a billion: far beyond anything the subtotal adds.
    for (; digit_at(j); ++j) exponent = std::min<std::int64_t>(exponent * 10 + (text[j] - '0'), 1'000'000'000);
    if (negative) exponent = -exponent;
  }
  // For zeros alone the search gives npos, and erasing that many characters empties the text. The
  // next line then returns the default value, so -0 and 0e5 compare equal to zero without sign or
  // power.
  digits.erase(0, digits.find_first_not_of('0'));
  if (digits.empty()) return {};
  const std::size_t last = digits.find_last_not_of('0');
  value.power = static_cast<std::int64_t>(digits.size() - 1 - last) - after_point + exponent;
  digits.erase(last + 1);
  value.digits = digits;
  return value;
}

/// An AmountValue in the same plain terms.
PlainValue plainly(const AmountValue& value) {
  std::string digits;
  // The higher words are stored least significant first, so they are walked backwards to write the
  // number from its front.
  for (auto word = value.higher.rbegin(); word != value.higher.rend(); ++word) {
    const std::string text = std::to_string(*word);
    // A word stands for eighteen decimal places, so its leading zeros must be restored: 12 becomes
    // sixteen zeros and 12. A word of more than eighteen digits would make the unsigned
    // subtraction wrap.
    digits += std::string(18 - text.size(), '0') + text;
  }
  const std::string lowest = std::to_string(value.digits);
  digits += std::string(18 - lowest.size(), '0') + lowest;
  digits.erase(0, digits.find_first_not_of('0'));
  if (digits.empty()) return {};
  const std::size_t last = digits.find_last_not_of('0');
  // Trailing zeros move into the power, since an AmountValue may keep them: 1250 with power -2
  // becomes 125 with power -2 + 1 = -1.
  PlainValue plain{value.negative, digits.substr(0, last + 1),
                   value.power + static_cast<std::int64_t>(digits.size() - 1 - last)};
  return plain;
}

TEST(AmountValue, AgreesWithThePlainRuleOnLongRandomTexts) {
  // Short numbers with every kind of mark in one alphabet; in the other,
  // numbers of up to 120 digits, with zeros at either end.
  std::mt19937 random(42);
  std::uniform_int_distribution<std::size_t> length(0, 120);
  std::size_t too_many = 0;
  for (const std::string alphabet : {"00000123456789...e-+ x", "0000000000000000000000000000123456789123456789."}) {
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    for (int i = 0; i < 20000; ++i) {
      std::string text(length(random), ' ');
      for (char& c : text) c = alphabet[pick(random)];
      const PlainValue expected = plain_value(text);
      const AmountValue value = amount_value(text);
      // Three higher words and the lowest one hold 4 * 18 = 72 digits. The count runs from the
      // first to the last digit that is not zero, so zeros at either end do not make a number too
      // long.
      if (expected.digits.size() > 72) {
        ++too_many;
        ASSERT_TRUE(value.too_many_digits) << '"' << text << '"';
      } else {
        ASSERT_FALSE(value.too_many_digits) << '"' << text << '"';
        ASSERT_EQ(plainly(value), expected) << '"' << text << '"';
      }
    }
  }
  // Without this check the branch for overlong numbers could stop being reached, after a change to
  // the lengths or alphabets, and the test would still pass.
  EXPECT_GT(too_many, 0U) << "no text was long enough";
}

TEST(AmountValue, ReadInPartsAsWhole) {
  const std::vector<std::string> texts = {
      "12.50", "  -3.5e+2x", "1.5E-2", "2e+x", std::string(40, '0') + "12.5", "1" + std::string(40, '0') + "e-40",
      "0." + std::string(30, '0') + "1", "1" + std::string(72, '1'), "1234567890123456789.5", ".e5", "5 Inkwick",
  };
  for (const std::string& text : texts) {
    const AmountValue whole = decimal_prefix_value(text);
    // The cut also falls before the first and after the last byte, so the reader gets empty pieces
    // at both ends. Cuts inside 1.5E-2 part the exponent mark from its sign and the sign from its
    // digit.
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
      AmountReader reader;
      reader.take(std::string_view(text).substr(0, cut));
      // An empty piece in the middle must neither end the number nor change the reader's state.
      reader.take({});
      reader.take(std::string_view(text).substr(cut));
      EXPECT_EQ(reader.value(), whole) << '"' << text << "\" cut at " << cut;
    }
    AmountReader by_bytes;
    // Each view points at a loop variable that is gone after its turn, so this also needs the
    // reader to keep what it has learned and not the view.
    for (const char c : text) by_bytes.take(std::string_view(&c, 1));
    EXPECT_EQ(by_bytes.value(), whole) << '"' << text << "\" byte by byte";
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
  // The amounts are chosen to take different ways through Subtotal. A thousand times 0.10 gathers
  // 10,000 in the word for two places and prints 100, while 9e20 has a positive power and goes
  // straight to the exact sums: forty of them make 36 and 21 zeros. The digit limits apply to the
  // value, so 1 with forty zeros and e-40 counts as 1.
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
      // Amounts of more than 18 digits, whole.
      {{"123456789012345678.00", "0.5"}, "123456789012345678.5"},
      {{std::string(30, '9') + "." + std::string(30, '9'), "0." + std::string(29, '0') + "1"}, "1" + std::string(30, '0')},
      {{"-" + std::string(25, '1'), std::string(25, '1') + ".25"}, "0.25"},
      {{"1" + std::string(40, '0') + "e-40", std::string(38, '0') + "2.5"}, "3.5"},
  };
  for (const Case& c : cases) {
    Subtotal subtotal;
    Subtotal of_texts;  // the way the view adds them
    for (const std::string& amount : c.amounts) {
      subtotal.add(amount_value(amount));
      of_texts.add_text(amount);
    }
    EXPECT_EQ(subtotal.text(), c.printed) << c.amounts.size() << " amounts, first " << (c.amounts.empty() ? "" : c.amounts[0]);
    EXPECT_EQ(of_texts.text(), c.printed) << c.amounts.size() << " amounts, first " << (c.amounts.empty() ? "" : c.amounts[0]);
    // An amount left out would make the sum wrong without an error, so each case also requires
    // that none was.
    EXPECT_EQ(subtotal.left_out(), 0U);
  }
}

using inkwick::testing::cents_text;

TEST(Subtotal, AgreesWithASumOfWholeCentsOverManyRandomAmounts) {
  std::mt19937_64 random(20061);
  // At most 20,000 amounts below 10^8 cents stay under 2 * 10^12, so the expected sum in whole
  // cents is exact in 64 bits.
  std::uniform_int_distribution<std::int64_t> cents(-99'999'999, 99'999'999);
  Subtotal subtotal;
  std::int64_t expected = 0;
  for (int i = 0; i < 20000; ++i) {
    const std::int64_t amount = cents(random);
    expected += amount;
    subtotal.add(amount_value(cents_text(amount)));
    // Printing now and then, starting with the first amount, checks that text() leaves the
    // subtotal fit to take more.
    if (i % 997 == 0) {
      ASSERT_EQ(subtotal.text(), cents_text(expected)) << "after " << i + 1 << " amounts";
    }
  }
  EXPECT_EQ(subtotal.text(), cents_text(expected));
}

TEST(Subtotal, LeavesOutAndCountsAmountsBeyondThirtyDigitsEitherSideOfThePoint) {
  Subtotal subtotal;
  // Only 2 and -9e29 are within the limits here. 10e29 is 10^30, with 31 whole digits, and 15e-31
  // needs 31 decimal places, so the value decides and not the way it is written.
  for (const char* amount : {"1e30", "10e29", "15e-31", "1e99999999", "-1e-99999", "2", "-9e29"}) subtotal.add(amount_value(amount));
  for (const std::string& amount : {"1" + std::string(30, '0'), "0." + std::string(30, '0') + "1",
                                    "1." + std::string(80, '1'), "-1" + std::string(200, '0') + "1"}) {
    subtotal.add(amount_value(amount));
  }
  // Five amounts from the first list and all four from the second.
  EXPECT_EQ(subtotal.left_out(), 9U);
  // 2 - 9 * 10^29 is a minus sign, an 8, twenty-eight nines and an 8: thirty digits, the most that
  // fit before the point.
  EXPECT_EQ(subtotal.text(), "-" + std::string(1, '8') + std::string(28, '9') + "8");
}

}  // namespace
}  // namespace inkwick::amounts
