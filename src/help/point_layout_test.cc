/*
 * Checks as_point on made-up texts: where lines break, what counts as width, and what happens to
 * blanks and words that can't fit.
 */
#include "help/point_layout.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/ledger_texts.h"

namespace inkwick::help {
namespace {

using inkwick::testing::lines_of;

TEST(AsPoint, BreaksBetweenWordsWithinThePageWidth) {
  std::string text;
  for (int i = 0; i < 60; ++i) text += "word" + std::to_string(i) + " ";
  const std::string point = as_point(text);

  ASSERT_FALSE(point.empty());
  EXPECT_EQ(point.back(), '\n');
  const std::vector<std::string> lines = lines_of(point);
  ASSERT_GT(lines.size(), 3U);
  std::string words_again;
  // Sizes in bytes serve as widths here because the words are plain ASCII.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    EXPECT_LE(line.size(), kPageWidth) << line;
    EXPECT_EQ(line.substr(0, 3), i == 0 ? "-- " : "   ") << line;
    EXPECT_NE(line[3], ' ') << line;
    EXPECT_NE(line.back(), ' ') << line;
    // Each line is full: the next line's first word would not have fitted.
    if (i + 1 < lines.size()) {
      const std::string next_word = lines[i + 1].substr(3, lines[i + 1].find(' ', 3) - 3);
      EXPECT_GT(line.size() + 1 + next_word.size(), kPageWidth) << line;
    }
    words_again += line.substr(3) + " ";
  }
  // The text ends in a blank, as does the rebuilt one, so equality shows that no word was lost,
  // doubled or moved.
  EXPECT_EQ(words_again, text);
}

TEST(AsPoint, ALineOfExactlyThePageWidthIsKept) {
  // The marker's 3, 74 letters and " b" make exactly 79; one letter more sends "bc" to the next
  // line.
  const std::string fits = std::string(kPageWidth - 3 - 2, 'a') + " b";
  EXPECT_EQ(as_point(fits), "-- " + fits + "\n");
  EXPECT_EQ(as_point(fits + "c"), "-- " + std::string(kPageWidth - 5, 'a') + "\n   bc\n");
}

TEST(AsPoint, CountsCharactersNotBytes) {
  // 74 accented letters are 148 bytes but still fit in one 79-character line.
  std::string accented;
  for (std::size_t i = 0; i < kPageWidth - 5; ++i) accented += "\xC3\xA9";
  // Counted in bytes, this line would be 153 wide and "b" would be moved down.
  EXPECT_EQ(as_point(accented + " b"), "-- " + accented + " b\n");
  EXPECT_EQ(as_point(accented + " bc"), "-- " + accented + "\n   bc\n");
}

TEST(AsPoint, AnOverLongWordGetsItsOwnLineAndBlanksCollapse) {
  const std::string long_word(100, 'x');
  // The long word is neither cut nor joined: "a" stays above it and "b" goes below.
  EXPECT_EQ(as_point("  a  " + long_word + "  b "), "-- a\n   " + long_word + "\n   b\n");
  EXPECT_EQ(as_point("   "), "");
}

}  // namespace
}  // namespace inkwick::help
