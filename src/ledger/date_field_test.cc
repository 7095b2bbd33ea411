/*
 * Tests the date field and its check together, by writing answers into a field and comparing the
 * printed messages, in order, with those expected. One table covers single answers on a cleared
 * field; the other tests write several answers to one field, to pin down what a shorter one leaves
 * behind and what clearing removes.
 */
#include "ledger/date_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scripted_console.h"

namespace inkwick::ledger {
namespace {

using testing::ScriptedConsole;

// Spelled out again here, so a changed wording in the check fails the tests.
const std::string kSlash = "Error: You missed a slash.\n";
const std::string kNumber = "Error: You did not use a number\n";

/// The messages the check prints for a field, and whether it failed.
std::string messages_for(const DateField& date, bool& failed) {
  ScriptedConsole console("");
  shell::Dialogue dialogue(console);
  failed = !date_passes_check(dialogue, date);
  return console.output();
}

TEST(DateCheck, PrintsOneMessagePerWrongPositionInPositionOrder) {
  struct Case {
    std::string typed;
    std::vector<std::string> messages;
  };
  // A missing character shifts the rest: in "8/21/06" position 1 holds '/', 2 holds '2', 4 holds
  // '/', 5 holds '0' and 7 the text end, which makes five messages.
  const std::vector<Case> cases = {
      {"08/21/06", {}},
      {"12/25/06x", {}},  // the ninth character is not checked
      {"08-21-06", {kSlash, kSlash}},
      {"8/21/06", {kNumber, kSlash, kNumber, kSlash, kNumber}},
      {"ab", {kNumber, kNumber, kSlash, kNumber, kNumber, kSlash, kNumber, kNumber}},
      {"12/25/0a", {kNumber}},
      {"12/25", {kSlash, kNumber, kNumber}},
      {"s", {kNumber, kNumber, kSlash, kNumber, kNumber, kSlash, kNumber, kNumber}},
      {"$8/21/06", {kNumber}},
      // Positions are characters: an accent takes one, whatever its bytes.
      {"\xC3\xA9" "8/21/06", {kNumber}},
      {"08\xE2\x81\x84" "21/06", {kSlash}},
      {"08/21/06\xF0\x9F\x98\x80", {}},
      {"\xE9" "8/21/06", {kNumber}},
  };
  for (const Case& c : cases) {
    DateField date;
    date.clear();
    date.write(c.typed);
    std::string expected;
    for (const std::string& m : c.messages) expected += m;
    bool failed = false;
    EXPECT_EQ(messages_for(date, failed), expected) << c.typed;
    EXPECT_EQ(failed, !c.messages.empty()) << c.typed;
    // The text keeps all that was typed, even where the check fails or does not look.
    EXPECT_EQ(date.text(), c.typed);
  }
}

TEST(DateField, AShorterReEntryLeavesTheEndOfTheEarlierAnswerForTheCheck) {
  DateField date;
  date.clear();
  date.write("12/25/0a");
  date.write("12/25");
  EXPECT_EQ(date.text(), "12/25");
  bool failed = false;
  // Position 5 holds the text end, 6 and 7 still hold '0' and 'a'.
  EXPECT_EQ(messages_for(date, failed), kSlash + kNumber);
  EXPECT_TRUE(failed);

  // Eight characters overwrite every checked position, so nothing left over can fail.
  date.write("08/21/06");
  EXPECT_EQ(messages_for(date, failed), "");
  EXPECT_FALSE(failed);
}

TEST(DateField, ClearingStartsAFreshEntry) {
  DateField date;
  date.clear();
  date.write("12/25/0a");
  // Without this, position 6 would still hold '0' and pass, giving one number message instead of
  // two.
  date.clear();
  date.write("12/25");
  bool failed = false;
  EXPECT_EQ(messages_for(date, failed), kSlash + kNumber + kNumber);
}

TEST(DateField, AShorterReEntryLeavesWholeCharactersBehind) {
  DateField date;
  date.clear();
  date.write("12/25/0\xC3\xA9");
  date.write("12/25");
  EXPECT_EQ(date.text(), "12/25");
  // Both bytes of the accent stay in one cell, which fails as a single non-digit.
  EXPECT_EQ(date.at(7), "\xC3\xA9");
  bool failed = false;
  EXPECT_EQ(messages_for(date, failed), kSlash + kNumber);
}

TEST(DateField, KeepsAllNineCharactersOfAFullAnswer) {
  DateField date;
  date.clear();
  date.write("123456789");
  EXPECT_EQ(date.text(), "123456789");
  // Changes positions 0 and 1 only, so the '9' at position 8 survives.
  date.write("1");
  EXPECT_EQ(date.text(), "1");
  EXPECT_EQ(date.at(8), "9");
}

}  // namespace
}  // namespace inkwick::ledger
