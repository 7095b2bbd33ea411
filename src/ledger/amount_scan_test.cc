/*
 * Checks that the scanner reports the same amounts whether a text arrives whole, cut in two, byte
 * by byte or in random pieces. Every test feeds its pieces to a fresh scanner through one helper,
 * which also ends the text and collects what the callback received. A table of texts and expected
 * amounts drives the first two tests, while the random test takes its expected result from a
 * second, simpler implementation of the rule.
 */
#include "ledger/amount_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace inkwick::ledger {
namespace {

struct Case {
  std::string text;
  std::vector<std::string> amounts;
};

const std::vector<Case> kCases = {
    {"08/21/06................GAS.....................................$12.50\n", {"12.50"}},
    {"...NA...................Lunch...................................NA\n", {}},
    {"\t\t\tTrip $500 Inkwick\n\n", {"500 Inkwic"}},
    {"\t\t\tCash$ Inkwick\n\n", {" Inkwick"}},
    {"$12345678.50\n", {"12345678.5"}},
    {"$1234567890$5\n", {"1234567890", "5"}},  // the stop character is looked at again
    {"$5$6\n$7\n", {"5$6", "7"}},              // a copied '$' is not
    {"$$5\n", {"$5"}},
    {"$\n$NA\n$N\n", {}},
    {"$12N5\n", {"12"}},
    {"$1.5\n\n$2\n", {"1.5", "2"}},
    {"$abc\n$1.2.3\n", {"abc", "1.2.3"}},
    {"no amounts here\n", {}},
    {"$", {}},
    {"$7", {"7"}},  // an amount at the very end is handed on by finish()
    {"$\xe9\x80\xff\x0b\x0aN$1\n", {"\xe9\x80\xff\x0b", "1"}},
    {"$1234567N\n$12345678N\n$123456789N\n", {"1234567", "12345678", "123456789"}},
};

/// The same text with a tail that holds no amount, so that every amount has
/// ten characters after its '$' (the scanner reads those in place).
std::string with_tail(const std::string& text) { return text + "\n" + std::string(16, 'x'); }

std::vector<std::string> scan_in_pieces(const std::vector<std::string_view>& pieces) {
  std::vector<std::string> found;
  // Each amount is copied into a string because the view owns no characters and the scanner reuses
  // its buffer.
  AmountScanner scanner([&](std::string_view amount) { found.emplace_back(amount); });
  for (std::string_view piece : pieces) scanner.scan(piece);
  scanner.finish();
  return found;
}

TEST(AmountScanner, FindsTheAmountsOfAWholeText) {
  for (const Case& c : kCases) {
    EXPECT_EQ(scan_in_pieces({c.text}), c.amounts) << c.text;
    // The tail opens with a line feed, which ends an amount left open: "$7" still gives "7", not
    // "7xxxxxxxxx".
    EXPECT_EQ(scan_in_pieces({with_tail(c.text)}), c.amounts) << c.text;
  }
}

TEST(AmountScanner, FindsTheSameAmountsWhereverTheTextIsSplit) {
  for (const Case& c : kCases) {
    const std::string tailed = with_tail(c.text);
    const std::string_view text = tailed;
    // The cuts at 0 and at the full size also pass an empty piece before or after the text.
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
  // Here p is the position after a possible '$'. A copy leaves p on its stop character, and ++p
  // then makes text[p - 1] that character: in "$1234567890$5" the copy stops at p = 11, so the
  // next turn tests text[11], the second '$'.
  for (std::size_t p = 1; p <= text.size(); ++p) {
    if (text[p - 1] != '$') continue;
    std::string copied;
    while (p < text.size() && text[p] != '\n' && text[p] != 'N' && copied.size() < kAmountTextLength) {
      copied.push_back(text[p++]);
    }
    if (!copied.empty()) found.push_back(copied);
  }
  return found;
}

TEST(AmountScanner, AgreesWithThePlainRuleOnLongRandomTextsInRandomPieces) {
  std::mt19937 random(7000);
  // Repeated characters are drawn more often: '$' fills 3 of the 23 places, so amounts start
  // frequently.
  const std::string alphabet = "$$$\n\nN0123456789..- x\r\xe9";
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<std::size_t> piece_size(1, 300);
  for (int round = 0; round < 20; ++round) {
    std::string text(20000, ' ');
    for (char& c : text) c = alphabet[pick(random)];
    std::vector<std::string_view> pieces;
    for (std::size_t at = 0; at < text.size();) {
      // The last piece is capped at what remains, so the pieces cover the text exactly.
      const std::size_t size = std::min(piece_size(random), text.size() - at);
      pieces.push_back(std::string_view(text).substr(at, size));
      at += size;
    }
    ASSERT_EQ(scan_in_pieces(pieces), plainly_found(text)) << "round " << round;
  }
}

}  // namespace
}  // namespace inkwick::ledger
