#include "shell/dialogue.h"

#include <gtest/gtest.h>

#include "support/scripted_console.h"

namespace inkwick::shell {
namespace {

using testing::ScriptedConsole;

TEST(SingleKeyAnswer, TakesOneKeyAndDiscardsExactlyOneMore) {
  struct Case {
    std::string typed;
    char answer;
    std::string left_pending;
  };
  for (const Case& c : {Case{"1\n", '1', ""}, Case{"\n\n", '\n', "\n"}, Case{"12\n", '1', "\n"},
                        Case{"yes\n", 'y', "s\n"}, Case{"\r\nx", '\n', "x"}, Case{"x", 'x', ""},
                        Case{std::string("\0\n", 2), '\0', ""}}) {
    ScriptedConsole console(c.typed);
    Dialogue dialogue(console);
    EXPECT_EQ(dialogue.ask_key("? "), c.answer) << c.typed;
    EXPECT_EQ(console.pending(), c.left_pending) << c.typed;
    EXPECT_EQ(console.output(), "? ");
  }
}

TEST(YesNoQuestion, EnterAloneIsYesAndOnlyLettersAreUpperCased) {
  struct Case {
    std::string typed;
    char answer;
  };
  for (const Case& c : {Case{"\n", 'Y'}, Case{"n\n", 'N'}, Case{"N\n", 'N'}, Case{"y\n", 'Y'}, Case{" \n", ' '},
                        Case{"\xe9\n", '\xe9'}, Case{"{\n", '{'}}) {
    ScriptedConsole console(c.typed);
    Dialogue dialogue(console);
    EXPECT_EQ(dialogue.ask_yes_no("(Y/N): "), c.answer) << c.typed;
  }
}

TEST(BoundedLineRead, KeepsAtMostLimitMinusOneCharacters) {
  ScriptedConsole console(std::string(29, 'a') + "\n" + " \n" + "\n");
  Dialogue dialogue(console);
  EXPECT_EQ(dialogue.ask_line("name: ", 30), std::string(29, 'a'));
  EXPECT_EQ(dialogue.ask_line("name: ", 30), " ");
  EXPECT_EQ(dialogue.ask_line("name: ", 30), "");
  EXPECT_EQ(console.output(), "name: name: name: ");
}

TEST(BoundedLineRead, OverLongLineIsDiscardedAndAskedAgain) {
  ScriptedConsole console(std::string(30, 'b') + "\n" + std::string(31, 'c') + "\nshort\nnext");
  Dialogue dialogue(console);
  EXPECT_EQ(dialogue.ask_line("name: ", 30), "short");
  const std::string message = "\nThat answer is too long. Please use no more than 29 characters.\n";
  EXPECT_EQ(console.output(), "name: " + message + "name: " + message + "name: ");
  EXPECT_EQ(console.pending(), "next");
}

TEST(BoundedLineRead, LastLineWithoutLineFeedCountsAndThenInputEnds) {
  ScriptedConsole console("abc");
  Dialogue dialogue(console);
  EXPECT_EQ(dialogue.ask_line("? ", 10), "abc");
  EXPECT_THROW(dialogue.ask_line("? ", 10), InputEnded);
}

TEST(NumberRead, ReadsDigitsThenDiscardsOneCharacter) {
  ScriptedConsole console("\n\n  3abc\n");
  Dialogue dialogue(console);
  EXPECT_EQ(dialogue.ask_number("#: "), 3);
  EXPECT_EQ(console.pending(), "bc\n");
  EXPECT_EQ(console.output(), "#: ");
}

TEST(NumberRead, NotANumberIsAnsweredAndAskedAgain) {
  ScriptedConsole console("abc\n-\n+7\n");
  Dialogue dialogue(console);
  EXPECT_EQ(dialogue.ask_number("#: "), 7);
  const std::string message = "\nThat is not a number. Please enter a number.\n";
  EXPECT_EQ(console.output(), "#: " + message + "#: " + message + "#: ");
  EXPECT_EQ(console.pending(), "");
}

TEST(NumberRead, HugeNumbersAreHeldAtTheRangeEnds) {
  ScriptedConsole console("99999999999999999999999\n-99999999999999999999999\n");
  Dialogue dialogue(console);
  EXPECT_EQ(dialogue.ask_number(""), INT64_MAX);
  EXPECT_EQ(dialogue.ask_number(""), -INT64_MAX);
}

TEST(EndOfInput, EveryReadThatNeedsACharacterThrows) {
  ScriptedConsole console("");
  Dialogue dialogue(console);
  EXPECT_THROW(dialogue.ask_key(""), InputEnded);
  EXPECT_THROW(dialogue.ask_yes_no(""), InputEnded);
  EXPECT_THROW(dialogue.ask_line("", 10), InputEnded);
  EXPECT_THROW(dialogue.ask_number(""), InputEnded);
  EXPECT_THROW(dialogue.pause(""), InputEnded);
  EXPECT_NO_THROW(dialogue.acknowledge());
}

// Whatever an earlier read left of its line is thrown away; only a line that
// begins after the question answers it. Each earlier read is a single-key
// answer, the read that leaves the most of a line behind.
TEST(FreshLine, OnlyALineBegunAfterTheQuestionAnswersIt) {
  struct Case {
    std::string typed;
    std::string answer;
    std::string left_pending;
  };
  for (const Case& c : {Case{"y\nY\nz", "Y", "z"}, Case{"yy\nY\n", "Y", ""}, Case{"yyy\n\n", "", ""},
                        Case{"yes, sure\nno\n", "no", ""}, Case{"\nY\n", "Y", ""},
                        Case{"y\r\n y \r\n", " y ", ""}}) {
    ScriptedConsole console(c.typed);
    Dialogue dialogue(console);
    dialogue.ask_key("? ");
    EXPECT_EQ(dialogue.ask_fresh_line("!: "), c.answer) << c.typed;
    EXPECT_EQ(console.pending(), c.left_pending) << c.typed;
    EXPECT_EQ(console.output(), "? !: ");
  }
}

TEST(FreshLine, InputThatEndsBeforeTheLineFeedAnswersNothing) {
  for (const std::string typed : {"yyy", "yyy\n", "y\nY"}) {
    ScriptedConsole console(typed);
    Dialogue dialogue(console);
    dialogue.ask_key("? ");
    EXPECT_THROW(dialogue.ask_fresh_line("!: "), InputEnded) << typed;
  }
}

TEST(AcknowledgementRead, TakesExactlyOneCharacter) {
  ScriptedConsole console("ab\n");
  Dialogue dialogue(console);
  dialogue.acknowledge();
  EXPECT_EQ(console.pending(), "b\n");
}

}  // namespace
}  // namespace inkwick::shell
