#include "ledger/amount_scan.h"

#include <gtest/gtest.h>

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
  AmountScanner scanner([&](std::string_view amount) { found.emplace_back(amount); });
  for (std::string_view piece : pieces) scanner.scan(piece);
  scanner.finish();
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

}  // namespace
}  // namespace inkwick::ledger
