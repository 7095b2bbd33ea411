/*
 * Checks the UTF-8 functions against tables and by brute force. One table of texts, with their
 * character counts and two-character prefixes, drives both counting and truncation, so the two
 * must agree on where a character ends. A byte-by-byte reader is then compared with the whole-text
 * rule over every pair of leading bytes, and a last table checks validation together with
 * replacement.
 */
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace inkwick::text {
namespace {

struct Case {
  std::string name;
  std::string text;
  std::size_t characters;
  std::string first_two;  // what truncating to two characters keeps
};

// "\xC3\xA9" is é, "\xCE\xB1" α, "\xE6\x97\xA5" 日, "\xF0\x9F\x98\x80" 😀.
const std::vector<Case> kCases = {
    {"empty", "", 0, ""},
    {"ASCII", "Gas", 3, "Ga"},
    {"accented Latin", "Caf\xC3\xA9 cr\xC3\xA8me", 10, "Ca"},
    {"accent first", "\xC3\xA9t\xC3\xA9", 3, "\xC3\xA9t"},
    {"Greek", "\xCE\xB1\xCE\xB2\xCE\xB3", 3, "\xCE\xB1\xCE\xB2"},
    {"CJK", "\xE6\x97\xA5\xE6\x9C\xAC", 2, "\xE6\x97\xA5\xE6\x9C\xAC"},
    {"emoji", "\xF0\x9F\x98\x80!", 2, "\xF0\x9F\x98\x80!"},
    {"combining mark counts on its own", "e\xCC\x81t", 3, "e\xCC\x81"},
    {"single-byte code page letter", "Caf\xE9", 4, "Ca"},
    {"stray continuation bytes", "\x80\xBF" "a", 3, "\x80\xBF"},
    {"sequence cut short by ASCII", "\xE6\x97" "a", 3, "\xE6\x97"},
    {"sequence cut short at the end", "a\xF0\x9F\x98", 4, "a\xF0"},
    {"overlong form", "\xC0\xAF" "b", 3, "\xC0\xAF"},
    {"overlong three-byte form", "\xE0\x80\xAF", 3, "\xE0\x80"},
    {"UTF-16 surrogate", "\xED\xA0\x80", 3, "\xED\xA0"},
    {"past U+10FFFF", "\xF4\x90\x80\x80", 4, "\xF4\x90"},
    {"highest character", "\xF4\x8F\xBF\xBF" "a", 2, "\xF4\x8F\xBF\xBF" "a"},
    {"bytes that begin nothing", "\xF5\xFF\xFE", 3, "\xF5\xFF"},
};

// A broken sequence falls apart into single bytes: in E6 97 'a' the lead asks for three bytes but
// 'a' does not continue it, so E6, 97 and 'a' count as 3 and the first two are kept.
TEST(Utf8Text, CountsAndTruncatesByCharacter) {
  for (const Case& c : kCases) {
    EXPECT_EQ(character_count(c.text), c.characters) << c.name;
    EXPECT_EQ(truncate_to_characters(c.text, 2), c.first_two) << c.name;
    EXPECT_EQ(truncate_to_characters(c.text, c.characters), c.text) << c.name;
    EXPECT_EQ(truncate_to_characters(c.text, c.characters + 5), c.text) << c.name;
    EXPECT_EQ(truncate_to_characters(c.text, 0), "") << c.name;
  }
}

TEST(Utf8Text, AsciiIsOneCharacterPerByte) {
  std::string every_ascii_byte;
  for (int b = 0; b < 0x80; ++b) every_ascii_byte.push_back(static_cast<char>(b));
  EXPECT_EQ(character_count(every_ascii_byte), every_ascii_byte.size());
  EXPECT_EQ(truncate_to_characters(every_ascii_byte, 39), every_ascii_byte.substr(0, 39));
}

TEST(Utf8Text, StreamingRulesAgreeWithTheTextRules) {
  // Every lead byte with every possible second byte: a reader that takes a
  // character byte by byte, asking expected_length and continues, must make
  // the same cut as first_character_length.
  for (int lead = 0; lead < 0x100; ++lead) {
    for (int second = 0; second < 0x100; ++second) {
      // The two trailing 80 bytes fit as third and fourth byte of a sequence, so only the lead and
      // the second byte decide the outcome, and the text is long enough for the widest character.
      const std::string text = {static_cast<char>(lead), static_cast<char>(second), '\x80', '\x80'};
      std::size_t taken = 1;
      const std::size_t wanted = expected_length(text[0]);
      while (taken < wanted && continues(text[0], taken, text[taken])) ++taken;
      // A sequence that breaks off yields its lead byte alone, as first_character_length returns 1
      // at the first byte that does not continue.
      if (taken < wanted) taken = 1;
      EXPECT_EQ(taken, first_character_length(text)) << lead << " " << second;
    }
  }
}

TEST(Utf8Text, ValidTextStaysAndEveryOtherByteBecomesTheReplacementCharacter) {
  const std::string kFffd(kReplacementCharacter);
  const struct {
    std::string text, valid;
  } kValidOrNot[] = {
      {"", ""},
      {"Lunch", "Lunch"},
      {"Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8D\x95", "Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8D\x95"},
      {"Caf\xE9", "Caf" + kFffd},                             // Latin-1
      {"overlong \xC0\xAF", "overlong " + kFffd + kFffd},
      {"\xED\xA0\x80x", kFffd + kFffd + kFffd + "x"},            // a surrogate
      {"cut short \xE2\x82", "cut short " + kFffd + kFffd},
      {"\x80 stray", kFffd + " stray"},                         // a continuation byte alone
  };
  for (const auto& c : kValidOrNot) {
    // Replacement changes a text exactly when it is invalid, so a row with two equal columns is
    // also one expected to be valid.
    EXPECT_EQ(is_valid_utf8(c.text), c.text == c.valid) << c.text;
    // The returned view may point into this buffer, which therefore has to outlive the comparison.
    std::string buffer;
    EXPECT_EQ(as_valid_utf8(c.text, buffer), c.valid) << c.text;
  }
}

}  // namespace
}  // namespace inkwick::text
