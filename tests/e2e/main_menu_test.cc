// The main menu as a user meets it: the banner, the menu, the keys that work
// and those that do not, and every way the program ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/harness.h"

namespace inkwick::testing {
namespace {

const std::string kNotAChoice = "\nNot an available choice. Try again.\n";

using MainMenu = ProgramTest;

TEST_F(MainMenu, ExitKeysEndAtOnceWithStatusZero) {
  for (const char* keys : {"x\n", "X\n", "5\n"}) {
    const Transcript t = run(keys);
    EXPECT_EQ(t.output, kStart) << keys;
    EXPECT_EQ(t.exit_status, 0) << keys;
  }
}

TEST_F(MainMenu, KeysThatAreNotMenuKeysGetTheInvalidChoiceMessage) {
  for (const std::string& keys : std::vector<std::string>{"\n", "0\n", "6\n", "9\n", "Q\n", "y\n", " \n", std::string("\0\n", 2), "\x80\n",
                                 "\xff\n", "\xe9\n"}) {
    const Transcript t = run(keys + "x\n");
    EXPECT_EQ(t.output, kStart + kNotAChoice + kMenu) << keys;
    EXPECT_EQ(t.exit_status, 0);
  }
}

TEST_F(MainMenu, EndOfInputEndsCleanlyAtTheMenu) {
  for (const char* input : {"", "\n", "q"}) {
    const Transcript t = run(input);
    EXPECT_FALSE(t.timed_out) << input;
    EXPECT_EQ(t.exit_status, 0) << input;
    EXPECT_EQ(t.output.rfind(kStart, 0), 0U) << input;
  }
}

TEST_F(MainMenu, OnlyTheFirstTwoCharactersOfAnAnswerAreTaken) {
  // 'q' is the choice, 'x' is discarded, and "5\n" answers the next menu.
  const Transcript t = run("qx5\n");
  EXPECT_EQ(t.output, kStart + kNotAChoice + kMenu);
  EXPECT_EQ(t.exit_status, 0);
}

TEST_F(MainMenu, WindowsLineEndsInTheInputReadAsLineFeeds) {
  const Transcript t = run("\r\nx\r\n");
  EXPECT_EQ(t.output, kStart + kNotAChoice + kMenu);
}

TEST_F(MainMenu, AVeryLongLineOfJunkNeverHangsOrCrashes) {
  std::string junk;
  for (int i = 0; i < 200000; ++i) {
    const char c = static_cast<char>(i % 256);
    junk.push_back(c == 'x' || c == 'X' || c == '5' ? 'q' : c);
  }
  const Transcript t = run(junk);
  EXPECT_FALSE(t.timed_out);
  EXPECT_EQ(t.exit_status, 0);
}

}  // namespace
}  // namespace inkwick::testing
