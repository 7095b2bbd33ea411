#include "ledger/amount_step.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "support/scripted_console.h"

namespace inkwick::ledger {
namespace {

using testing::ScriptedConsole;

const std::string kPrompt = "\nEnter amount: ";
const std::string kAfterRead = "\n";
const std::string kUnwanted = "Error: Unwanted characters.\n";
const std::string kTwoPoints = "Error: More than one decimal present.\n";
const std::string kOver999 = "  ** Alert ** : Amount was greater than $999.\n";
const std::string kNoPoint4Plus = "Error: Decimal was not found in 4+ digit entry\n";
const std::string kNoPoint = "Alert: you did not enter a decimal.\n";
const std::string kWrongPlace = "\nError: Decimal is in the wrong place\n";
const std::string kErrors = "\nErrors were found in your amount.\nWould you like to re-enter the amount? (Y/N): ";

std::string confirm(const std::string& amount) { return "Is $" + amount + " the correct amount? (Y/N): "; }

enum class Ends { passed, kept, repeated };

struct Case {
  std::string typed;    // the answer to the amount prompt
  std::string answers;  // the answers to the questions that follow, each with its Enter
  std::string printed;  // everything printed after the line feed that follows the read
  std::string field;
  bool dollar;
  std::size_t overflow;
  Ends ends;
};

// A repeated attempt is followed by Enter alone: the next attempt starts
// afresh, prints nothing more than its prompt and its line feed, and ends with
// "NA", no dollar sign and no overflow.
const Case kCases[] = {
    {"", "", "", "NA", false, 0, Ends::passed},
    {"N", "", "", "N", false, 0, Ends::passed},
    {"None", "", "", "None", false, 0, Ends::passed},
    {"N23456789012345678", "", "", "N23456789012345678", false, 0, Ends::passed},
    {"12", "\n", kNoPoint + confirm("12.00"), "12.00", true, 0, Ends::passed},
    {"12", "n\n", kNoPoint + confirm("12.00"), "", true, 0, Ends::repeated},
    {"12.5", "", "", "12.50", true, 0, Ends::passed},
    {".5", "", "", "0.50", true, 0, Ends::passed},
    {".", "", "", "0.00", true, 0, Ends::passed},
    {"7.", "", "", "7.00", true, 0, Ends::passed},
    {"$7.25", "", "", "7.25", true, 0, Ends::passed},
    {"1234", "n\n", kNoPoint4Plus + kErrors, "1234", true, 0, Ends::kept},
    {"1234", "y\n", kNoPoint4Plus + kErrors, "", true, 0, Ends::repeated},
    {"1234567", "n\n", kNoPoint4Plus + kErrors, "1234567", true, 1, Ends::kept},
    {"1234.5", "y\n", kOver999 + confirm("1234.5"), "1234.50", true, 1, Ends::passed},
    {"1234.5", "n\n", kOver999 + confirm("1234.5"), "", true, 0, Ends::repeated},
    {"12.345", "n\n", kWrongPlace + kErrors, "12.345", true, 0, Ends::kept},
    {".123", "n\n", kWrongPlace + kErrors, "0.123", true, 0, Ends::kept},
    {"1.2.3", "n\n", kTwoPoints + kErrors, "1.2.3", true, 0, Ends::kept},
    {"abc", "n\n", kUnwanted + kErrors, "abc", true, 0, Ends::kept},
    {"n/a", "n\n", kUnwanted + kErrors, "n/a", true, 0, Ends::kept},
    {"999.99", "", "", "999.99", true, 0, Ends::passed},
    {"1000.00", "\n", kOver999 + confirm("1000.00"), "1000.00", true, 1, Ends::passed},
    {"00012.5", "y\n", kOver999 + confirm("00012.5"), "00012.50", true, 2, Ends::passed},
    {"12345678.00", "y\n", kOver999 + confirm("12345678.00"), "12345678.00", true, 5, Ends::passed},
    {"1234.567", "y\nn\n", kOver999 + confirm("1234.567") + kWrongPlace + kErrors, "1234.567", true, 2, Ends::kept},
    {"$", "y\n", kNoPoint + confirm(".00"), "0.00", true, 0, Ends::passed},
    {"$NA", "", "", "NA", true, 0, Ends::passed},
    {"$$5", "n\n", kUnwanted + kErrors, "$5", true, 0, Ends::kept},
    // A kept amount beyond ASCII outgrows its column by characters, not bytes.
    {"\xE2\x82\xAC" "5", "n\n", kUnwanted + kErrors, "\xE2\x82\xAC" "5", true, 0, Ends::kept},
    {"\xE2\x82\xAC" "12.345", "n\n", kUnwanted + kErrors, "\xE2\x82\xAC" "12.345", true, 1, Ends::kept},
    // Only yes accepts a confirmation; a blank or any other key refuses it.
    {"12", " \n", kNoPoint + confirm("12.00"), "", true, 0, Ends::repeated},
    // Only yes re-enters; Enter alone is yes.
    {"abc", "\n", kUnwanted + kErrors, "", true, 0, Ends::repeated},
    // Completion lengthens a full 19-character answer: the field grows with
    // it and the overflow stays the final length minus 6.
    {"123456789012345678.", "y\n", kOver999 + confirm("123456789012345678."), "123456789012345678.00", true, 15,
     Ends::passed},
    {".123456789012345678", "n\n", kWrongPlace + kErrors, "0.123456789012345678", true, 14, Ends::kept},
    {"12345678901234567.5", "y\n", kOver999 + confirm("12345678901234567.5"), "12345678901234567.50", true, 14,
     Ends::passed},
};

TEST(AmountStep, EveryCaseOfTheTable) {
  for (const Case& c : kCases) {
    const bool repeated = c.ends == Ends::repeated;
    ScriptedConsole console(c.typed + "\n" + c.answers + (repeated ? "\n" : "") + "rest");
    shell::Dialogue dialogue(console);

    const Amount amount = ask_amount(dialogue);

    std::string expected = kPrompt + kAfterRead + c.printed;
    if (repeated) expected += kPrompt + kAfterRead;
    EXPECT_EQ(console.output(), expected) << c.typed;
    EXPECT_EQ(amount.field, repeated ? "NA" : c.field) << c.typed;
    EXPECT_EQ(amount.dollar, repeated ? false : c.dollar) << c.typed;
    EXPECT_EQ(amount.overflow, repeated ? 0 : c.overflow) << c.typed;
    EXPECT_EQ(console.pending(), "rest") << c.typed;
  }
}

TEST(AmountStep, YesTypedInFullLeavesItsLastLetterForTheNextQuestion) {
  ScriptedConsole console("12\nyes\n");
  shell::Dialogue dialogue(console);
  EXPECT_EQ(ask_amount(dialogue).field, "12.00");
  EXPECT_EQ(console.pending(), "s\n");
}

TEST(AmountStep, AnOverLongAnswerIsRefusedAndTheAmountAskedAgain) {
  ScriptedConsole console(std::string(20, '1') + "\n5\ny\n");
  shell::Dialogue dialogue(console);
  const Amount amount = ask_amount(dialogue);
  EXPECT_EQ(console.output(), kPrompt + "\nThat answer is too long. Please use no more than 19 characters.\n" + kPrompt +
                                  kAfterRead + kNoPoint + confirm("5.00"));
  EXPECT_EQ(amount.field, "5.00");
}

TEST(AmountStep, EndOfInputAtAQuestionEndsTheStep) {
  ScriptedConsole console("12\n");
  shell::Dialogue dialogue(console);
  EXPECT_THROW(ask_amount(dialogue), shell::InputEnded);
}

}  // namespace
}  // namespace inkwick::ledger
