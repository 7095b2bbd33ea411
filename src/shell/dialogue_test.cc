/*
 * Feeds the dialogue scripted input and compares the answers, the printed text and what stays
 * unread. Unread input matters as much as the answer, because it answers the next question. Bytes
 * the dialogue has put back are held inside it and not in the console, so tests that may leave
 * some read on through the dialogue instead of looking at console.pending().
 */
#include "shell/dialogue.h"

#include <gtest/gtest.h>

#include <string>

#include "support/scripted_console.h"
#include "text/utf8.h"

namespace inkwick::shell {
namespace {

using testing::ScriptedConsole;

TEST(SingleKeyAnswer, TakesOneKeyAndDiscardsExactlyOneMore) {
  struct Case {
    std::string typed;
    char answer;
    std::string left_pending;
  };
  // Enter discards nothing, so "\n\n" keeps its second line feed, while "yes\n" loses the e as
  // well as the y. A lone "x" shows that a missing second character is no error, and "\r\n" is
  // expected to count as one line feed. The row with a zero byte needs an explicit length, since a
  // plain literal would end there.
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
  // A blank is not Enter and stays a blank. "{" comes directly after "z" in ASCII, so an
  // upper-casing range one too wide would change it; the byte E9 must stay as it is too.
  for (const Case& c : {Case{"\n", 'Y'}, Case{"n\n", 'N'}, Case{"N\n", 'N'}, Case{"y\n", 'Y'}, Case{" \n", ' '},
                        Case{"\xe9\n", '\xe9'}, Case{"{\n", '{'}}) {
    ScriptedConsole console(c.typed);
    Dialogue dialogue(console);
    EXPECT_EQ(dialogue.ask_yes_no("(Y/N): "), c.answer) << c.typed;
  }
}

TEST(BoundedLineRead, KeepsAtMostLimitMinusOneCharacters) {
  // 29 characters are the most that limit 30 accepts. A line of one blank and an empty line are
  // answers as well, so neither repeats the prompt.
  ScriptedConsole console(std::string(29, 'a') + "\n" + " \n" + "\n");
  Dialogue dialogue(console);
  EXPECT_EQ(dialogue.ask_line("name: ", 30), std::string(29, 'a'));
  EXPECT_EQ(dialogue.ask_line("name: ", 30), " ");
  EXPECT_EQ(dialogue.ask_line("name: ", 30), "");
  EXPECT_EQ(console.output(), "name: name: name: ");
}

TEST(BoundedLineRead, OverLongLineIsDiscardedAndAskedAgain) {
  // The two long lines end in different ways. After 30 letters the next character read is the line
  // feed, so nothing is left to discard; after 31 it is the last letter, and the line feed must
  // still go. Discarding in both cases would swallow the line of c and print one message too few.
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
  // Nothing at all is left now, which differs from a last line without a line feed.
  EXPECT_THROW(dialogue.ask_line("? ", 10), InputEnded);
}

TEST(NumberRead, ReadsDigitsThenDiscardsOneCharacter) {
  // Two line feeds and two blanks are skipped under a single prompt, then 3 is read and the a
  // after it is dropped.
  ScriptedConsole console("\n\n  3abc\n");
  Dialogue dialogue(console);
  EXPECT_EQ(dialogue.ask_number("#: "), 3);
  EXPECT_EQ(console.pending(), "bc\n");
  EXPECT_EQ(console.output(), "#: ");
}

TEST(NumberRead, NotANumberIsAnsweredAndAskedAgain) {
  // The a makes the rest of its line go. After the lone sign the line feed has already been read,
  // so discarding more would lose "+7". The line feed after 7 is the one character dropped behind
  // a number.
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
  // The low end mirrors the high one, so it is one above INT64_MIN.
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
  // An acknowledgement has no answer to give back, so ended input passes without an exception.
  EXPECT_NO_THROW(dialogue.acknowledge());
}

// "\xC3\xA9" is é, "\xE6\x97\xA5" 日, "\xF0\x9F\x98\x80" an emoji; "\xE9" is é in a
// single-byte code page, which is no valid UTF-8 and so a character alone.
TEST(SingleKeyAnswer, TakesAndDiscardsWholeCharacters) {
  struct Case {
    std::string typed;
    char answer;
    std::string rest_of_line;  // what the next read of a line gets
  };
  for (const Case& c : {Case{"\xC3\xA9\nz\n", '\xC3', "z"}, Case{"\xE6\x97\xA5\xF0\x9F\x98\x80\n", '\xE6', ""},
                        Case{"1\xC3\xA9z\n", '1', "z"}, Case{"\xE9\nz\n", '\xE9', "z"},
                        Case{"\xC3" "ab\n", '\xC3', "b"}, Case{"\xE6\x97" "b\n", '\xE6', "b"}}) {
    ScriptedConsole console(c.typed);
    Dialogue dialogue(console);
    EXPECT_EQ(dialogue.ask_key("? "), c.answer) << c.typed;
    // Reading a line through the dialogue also picks up bytes it has put back, which
    // console.pending() would not show.
    EXPECT_EQ(dialogue.ask_line("", 80), c.rest_of_line) << c.typed;
  }
}

TEST(BoundedLineRead, CountsCharactersNotBytes) {
  struct Case {
    std::string name;
    std::string one_character;
    // Set where the bytes form no valid sequence, so that each byte counts as a character.
    bool invalid = false;
  };
  const std::string message = "\nThat answer is too long. Please use no more than 29 characters.\n";
  for (const Case& c : {Case{"accented", "\xC3\xA9"}, Case{"Greek", "\xCE\xA9"}, Case{"CJK", "\xE6\x97\xA5"},
                        Case{"emoji", "\xF0\x9F\x98\x80"}, Case{"code page byte", "\xE9", true},
                        Case{"cut-short sequence", "\xE6\x97", true}}) {
    // A cut-short sequence is two characters, one per byte.
    const std::size_t per_copy = c.invalid ? c.one_character.size() : 1;
    std::string fits;
    while (text::character_count(fits) + per_copy <= 29) fits += c.one_character;
    // Only the cut-short sequence needs this: 14 copies of two characters make 28, and the x
    // brings the line to 29. The others reach 29 by copies alone.
    if (text::character_count(fits) < 29) fits += "x";
    // One more character makes 30, the shortest line that is refused.
    const std::string too_long = fits + "y";
    ScriptedConsole console(too_long + "\n" + fits + "\nnext");
    Dialogue dialogue(console);
    EXPECT_EQ(dialogue.ask_line("name: ", 30), fits) << c.name;
    EXPECT_EQ(console.output(), "name: " + message + "name: ") << c.name;
    EXPECT_EQ(console.pending(), "next") << c.name;
  }
}

TEST(BoundedLineRead, NeverSplitsACharacterAtTheLimit) {
  // Three characters fit; a fourth, whatever its bytes, makes the line too long.
  // A sequence cut short is one character per byte.
  ScriptedConsole console("ab\xF0\x9F\x98\x80\n" "abc\xF0\x9F\x98\x80\n" "ab\xF0\x9F\x98\n" "a\xF0\x9F\n");
  Dialogue dialogue(console);
  EXPECT_EQ(dialogue.ask_line("? ", 4), "ab\xF0\x9F\x98\x80");
  // This call goes through three lines. "abc" with the emoji is four characters, "ab" with three
  // stray bytes is five, and "a" with two stray bytes is three, which fits.
  EXPECT_EQ(dialogue.ask_line("? ", 4), "a\xF0\x9F");
  EXPECT_EQ(console.output(), "? ? \nThat answer is too long. Please use no more than 3 characters.\n"
                              "? \nThat answer is too long. Please use no more than 3 characters.\n? ");
  EXPECT_EQ(console.pending(), "");
}

TEST(NumberRead, DiscardsTheWholeCharacterAfterTheNumber) {
  ScriptedConsole console("3\xC3\xA9\n" "4\xE9z\n");
  Dialogue dialogue(console);
  EXPECT_EQ(dialogue.ask_number("#: "), 3);
  // Both bytes of the character after 3 are gone, and its line feed stays for the next read to
  // skip.
  EXPECT_EQ(console.pending(), "\n4\xE9z\n");
  EXPECT_EQ(dialogue.ask_number("#: "), 4);
  // E9 could begin a longer sequence, so z was read ahead and put back; it must still be there.
  EXPECT_EQ(dialogue.ask_line("", 80), "z");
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
  // In the first row the single-key answer has already taken the line feed, so no further line may
  // be thrown away. In "yyy\n\n" the third y goes with its line, and the empty line after it is
  // the answer.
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
  // The inputs end while the old line is being discarded, directly after it, and inside the fresh
  // line. The last differs from ask_line, which accepts a line without its line feed.
  for (const std::string typed : {"yyy", "yyy\n", "y\nY"}) {
    ScriptedConsole console(typed);
    Dialogue dialogue(console);
    dialogue.ask_key("? ");
    EXPECT_THROW(dialogue.ask_fresh_line("!: "), InputEnded) << typed;
  }
}

TEST(AcknowledgementRead, TakesExactlyOneCharacter) {
  for (const std::string& first : {std::string("a"), std::string("\xC3\xA9"), std::string("\xF0\x9F\x98\x80")}) {
    // The b would be lost if this read discarded a second character as a single-key answer does.
    ScriptedConsole console(first + "b\n");
    Dialogue dialogue(console);
    dialogue.acknowledge();
    EXPECT_EQ(console.pending(), "b\n") << first;
  }
}

}  // namespace
}  // namespace inkwick::shell
