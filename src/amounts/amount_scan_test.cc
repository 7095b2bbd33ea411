#include "amounts/amount_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace inkwick::amounts {
namespace {

struct Case {
  std::string text;
  std::vector<std::string> amounts;
};

const std::string k40Digits = "1234567890123456789012345678901234567890";

const std::vector<Case> kCases = {
    {"08/21/06................GAS.....................................$12.50\n", {"12.50"}},
    {"...NA...................Lunch...................................NA\n", {}},
    {"\t\t\tTrip $500 Inkwick\n\n", {"500 Inkwick"}},
    {"\t\t\tCash$ Inkwick\n\n", {" Inkwick"}},
    {"$12345678.50\n", {"12345678.50"}},  // the whole amount, past ten characters
    {"$1234567890$5\n", {"1234567890$5"}},  // a '$' inside an amount is part of it
    {"$5$6\n$7\n", {"5$6", "7"}},
    {"$$5\n", {"$5"}},
    {"$\n$NA\n$N\n", {}},
    {"$12N5\n", {"12"}},
    {"$12N$5\n", {"12", "5"}},  // the stop character is looked at again
    {"$1.5\n\n$2\n", {"1.5", "2"}},
    {"$abc\n$1.2.3\n", {"abc", "1.2.3"}},
    {"no amounts here\n", {}},
    {"$", {}},
    {"$7", {"7"}},  // an amount at the very end is handed on by finish()
    {"$\xe9\x80\xff\x0b\x0aN$1\n", {"\xe9\x80\xff\x0b", "1"}},
    {"$1234567N\n$12345678N\n$123456789N\n", {"1234567", "12345678", "123456789"}},
    {"$" + k40Digits + k40Digits + "\n$1\n", {k40Digits + k40Digits, "1"}},
    {"$" + k40Digits + "N" + k40Digits + "$2\n", {k40Digits, "2"}},
};

/// The same text with a tail that holds no amount, so that the search in
/// blocks has whole blocks after every '$'.
std::string with_tail(const std::string& text) { return text + "\n" + std::string(80, 'x'); }

/// The amounts found, each put together from its pieces. Fails the test where
/// the pieces break their rules.
std::vector<std::string> scan_in_pieces(const std::vector<std::string_view>& pieces) {
  std::vector<std::string> found;
  std::string amount;
  bool in_parts = false;
  AmountScanner scanner(
      [&](std::string_view text, bool ends) {
        if (!ends) {
          EXPECT_FALSE(text.empty()) << "an empty piece before the last";
        }
        if (!in_parts) {
          EXPECT_FALSE(text.empty()) << "an amount of no characters";
        }
        amount += text;
        in_parts = !ends;
        if (ends) found.push_back(std::exchange(amount, {}));
      });
  for (std::string_view piece : pieces) scanner.scan(piece);
  scanner.finish();
  EXPECT_FALSE(in_parts) << "an amount never ended";
  return found;
}

TEST(AmountScanner, FindsTheAmountsOfAWholeText) {
  for (const Case& c : kCases) {
    EXPECT_EQ(scan_in_pieces({c.text}), c.amounts) << c.text;
    EXPECT_EQ(scan_in_pieces({with_tail(c.text)}), c.amounts) << c.text;
  }
}

TEST(AmountScanner, FindsTheSameAmountsWhereverTheTextIsSplit) {
  for (const Case& c : kCases) {
    const std::string tailed = with_tail(c.text);
    const std::string_view text = tailed;
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
      EXPECT_EQ(scan_in_pieces({text.substr(0, cut), text.substr(cut)}), c.amounts) << c.text << " cut at " << cut;
    }
    std::vector<std::string_view> bytes;
    for (std::size_t i = 0; i < text.size(); ++i) bytes.push_back(text.substr(i, 1));
    EXPECT_EQ(scan_in_pieces(bytes), c.amounts) << c.text << " byte by byte";
  }
}

TEST(AmountScanner, CarriesAnAmountAcrossManyPieces) {
  EXPECT_EQ(scan_in_pieces({"ab$", "", "1", "2.", "", "5", "0\nx$", "9"}), (std::vector<std::string>{"12.50", "9"}));
}

/// The scan rule spelled out plainly, one position after another, over a
/// whole text.
std::vector<std::string> plainly_found(std::string_view text) {
  std::vector<std::string> found;
  for (std::size_t p = 1; p <= text.size(); ++p) {
    if (text[p - 1] != '$') continue;
    std::string copied;
    while (p < text.size() && text[p] != '\n' && text[p] != 'N') copied.push_back(text[p++]);
    if (!copied.empty()) found.push_back(copied);
  }
  return found;
}

TEST(AmountScanner, AgreesWithThePlainRuleOnLongRandomTextsInRandomPieces) {
  // Few stops in one alphabet, so that amounts run over many blocks and
  // pieces; many in the other, so that they are short and close together.
  const std::string alphabets[] = {"$$$\n\nN0123456789..- x\r\xe9", "$0123456789012345678901234567890123456789.\n"};
  std::mt19937 random(7000);
  std::uniform_int_distribution<std::size_t> piece_size(1, 300);
  for (const std::string& alphabet : alphabets) {
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    for (int round = 0; round < 20; ++round) {
      std::string text(20000, ' ');
      for (char& c : text) c = alphabet[pick(random)];
      std::vector<std::string_view> pieces;
      for (std::size_t at = 0; at < text.size();) {
        const std::size_t size = std::min(piece_size(random), text.size() - at);
        pieces.push_back(std::string_view(text).substr(at, size));
        at += size;
      }
      ASSERT_EQ(scan_in_pieces(pieces), plainly_found(text)) << "round " << round;
    }
  }
}

}  // namespace
}  // namespace inkwick::amounts
