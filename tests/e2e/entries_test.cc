// Adding entries to a ledger as a user meets it: the date, description and
// amount questions with their checks, the echo and confirmation of each
// entry, the lines it appends, further entries, and the numbered errors.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/harness.h"
#include "support/ledger_texts.h"

namespace inkwick::testing {
namespace {

// Starting a ledger with every default and going straight on to its entries.
const std::string kCreateAndChain = "1\n\n\n\n\n";
// What kCreateAndChain makes the program print after the menu. Its four Enters answer name,
// folder, confirmation and offer, so whatever a test appends to it starts at the first date
// question. The heading of the entry dialogue is not included and comes from kHeading.
const std::string kCreatedAndChained =
    "\n\t\tNew Inkwick\n"
    "\nWhat do you want to name this inkwick? \n(less than 30 characters): "
    "\nEnter the address of the folder where you want to save this inkwick \n(starts with C:\\): \n"
    "\n\tHere is where your inkwick will be saved...\nc:\\program files\\Untitled.txt\n"
    "\nIs this address correct? (Y/N): "
    "\nWould you like to add a new entry to your new inkwick? (Y/N): ";
const char* const kLedger = "Program Files/Untitled.txt";
// Held with bare line feeds, so the tests join it to the entry lines first and pass the whole text
// through crlf() once.
const std::string kHeader = ledger_header("Untitled");

const std::string kHeading = "\n\t\tNew Entry\n\n";
const std::string kDatePrompt = "\nEnter date (ex. MM/DD/YY): ";
// This and kNumber are printed once for each position that fails, in the order of the positions;
// kReEnterDate follows once after them all.
const std::string kSlash = "Error: You missed a slash.\n";
const std::string kNumber = "Error: You did not use a number\n";
const std::string kReEnterDate = "\nErrors were found. Would you like to re-enter the date? (Y/N): ";
const std::string kDescriptionPrompt = "\nEnter description \n(less than 40 characters and no '$' signs): ";
const std::string kDollarAlert = "\n\n*** Alert *** Please do not use any '$' signs in the description.\n\n";
const std::string kAmountPrompt = "\nEnter amount: \n";  // with the line feed printed after the answer
// A short amount without a point is completed and has to be confirmed: 12 becomes 12.00. From four
// digits on, kNoPoint4Plus and kAmountErrors come instead, and the amount is either typed again or
// kept as it is.
const std::string kNoPoint = "Alert: you did not enter a decimal.\n";
const std::string kNoPoint4Plus = "Error: Decimal was not found in 4+ digit entry\n";
const std::string kAmountErrors = "\nErrors were found in your amount.\nWould you like to re-enter the amount? (Y/N): ";
const std::string kEntryCorrect = "Is this entry correct? (Y/N): ";
const std::string kAnotherEntry = "\nWould you like to make another entry to the same inkwick? (Y/N): ";
const std::string kViewOffer = "\nWould you like to view the same inkwick? (Y/N): ";

// The amount is passed without its "$", unlike the one given to line().
std::string confirm_amount(const std::string& amount) { return "Is $" + amount + " the correct amount? (Y/N): "; }

/// An entry line: date, the 16-dot leader, description, `fill` dots, amount
/// (with its "$" where it has one).
std::string line(const std::string& date, const std::string& description, std::size_t fill, const std::string& amount) {
  // Description and fill together make 40 characters: "Gas" takes 37 dots, "Lunch at the fair" 23,
  // and the longest description, 39 characters, a single one. With a date of 8 characters the
  // amount thus begins after 8 + 16 + 40 = 64; a shorter or longer date moves it.
  return date + std::string(16, '.') + description + std::string(fill, '.') + amount;
}

/// The echo of a composed entry line and the confirmation question.
std::string echo(const std::string& entry_line) {
  // The line is echoed just as it will stand in the file, so tests use one string for both checks.
  return "\n\tThis is your entry...\n\n" + entry_line + "\n\n" + kEntryCorrect;
}

/// The questions of an entry answered with Enter: "...NA...", "GAS", "NA".
const std::string kDefaultQuestions = kDescriptionPrompt + kAmountPrompt;
// An amount left out is written as NA without a "$".
const std::string kDefaultLine = line("...NA...", "GAS", 37, "NA");

class EntryDialogue : public ProgramTest {
 protected:
  /// Removes what an earlier run of the same test started.
  void start_afresh() {
    // A ledger left over would bring up the replace question, which takes one of the Enters and
    // shifts the later answers. Removing a file that is not there is no error, so the first round
    // may call this too.
    std::filesystem::remove(on_c(kLedger));
    std::filesystem::remove(on_c("Program Files/recentLogs.txt"));
  }
};

TEST_F(EntryDialogue, ThreeEntriesInARowAreAppendedInOrder) {
  const Transcript t = run(kCreateAndChain +
                           "08/21/06\nGas\n12.5\n\ny\n"     // first entry, accepted with Enter
                           "08/22/06\nLunch at the fair\n12\n\nY\ny\n"  // ".00" confirmed, accepted with 'Y'
                           "\n\n1234\nn\nx\n"                // kept flawed amount, accepted with 'x'
                           "n\nn\nx\n");
  const std::string first = line("08/21/06", "Gas", 37, "$12.50");
  const std::string second = line("08/22/06", "Lunch at the fair", 23, "$12.00");
  // The flawed amount is kept as typed: it gets its "$" but no ".00".
  const std::string third = line("...NA...", "GAS", 37, "$1234");
  EXPECT_EQ(t.output, kStart + kCreatedAndChained + kHeading +                                    //
                          kDatePrompt + kDescriptionPrompt + kAmountPrompt + echo(first) + kAnotherEntry +  //
                          kDatePrompt + kDescriptionPrompt + kAmountPrompt + kNoPoint + confirm_amount("12.00") +
                          echo(second) + kAnotherEntry +  //
                          kDatePrompt + kDescriptionPrompt + kAmountPrompt + kNoPoint4Plus + kAmountErrors +
                          echo(third) + kAnotherEntry + kViewOffer + kMenu);
  EXPECT_EQ(t.exit_status, 0);
  // All three lines follow one header, in the order of entry; the menu and the offers leave no
  // trace in the file.
  EXPECT_EQ(file_bytes(on_c(kLedger)), crlf(kHeader + first + "\n" + second + "\n" + third + "\n"));
}

TEST_F(EntryDialogue, DatesAreCheckedPositionByPosition) {
  struct Case {
    std::string typed;    // the answers to the date questions
    std::string printed;  // everything from the first date prompt up to the description prompt
    std::string field;    // the date field as the entry line carries it
  };
  // Eight positions are checked: digits at 0, 1, 3, 4, 6 and 7, slashes at 2 and 5. For "8/21/06"
  // position 1 is no digit, 2 no slash, 4 no digit, 5 no slash, and 7 lies past the end, which
  // gives the five messages in that order. "ab" fails in all eight, while the ninth character of
  // "12/25/06x" is not looked at. In the last case the refused ten digits leave nothing behind, or
  // positions 6 and 7 would pass.
  const std::vector<Case> cases = {
      {"08/21/06\n", kDatePrompt, "08/21/06"},
      {"12/25/06x\n", kDatePrompt, "12/25/06x"},
      {"\n", kDatePrompt, "...NA..."},
      {"08-21-06\nn\n", kDatePrompt + kSlash + kSlash + kReEnterDate, "08-21-06"},
      {"8/21/06\nn\n", kDatePrompt + kNumber + kSlash + kNumber + kSlash + kNumber + kReEnterDate, "8/21/06"},
      {"ab\nx\n",
       kDatePrompt + kNumber + kNumber + kSlash + kNumber + kNumber + kSlash + kNumber + kNumber + kReEnterDate, "ab"},
      // A shorter re-entry: the check still sees "0a" of the earlier answer.
      {"12/25/0a\n\n12/25\nn\n", kDatePrompt + kNumber + kReEnterDate + kDatePrompt + kSlash + kNumber + kReEnterDate,
       "12/25"},
      {"12/25/0a\ny\n08/21/06\n", kDatePrompt + kNumber + kReEnterDate + kDatePrompt, "08/21/06"},
      {"1234567890\n1/1/1\nn\n",
       kDatePrompt + "\nThat answer is too long. Please use no more than 9 characters.\n" + kDatePrompt + kNumber +
           kSlash + kNumber + kSlash + kNumber + kNumber + kReEnterDate,
       "1/1/1"},
  };
  for (const Case& c : cases) {
    start_afresh();
    // After the date answers come Enter for description, amount and confirmation, then n to
    // another entry, n to the view and x at the menu.
    const Transcript t = run(kCreateAndChain + c.typed + "\n\n\nn\nn\nx\n");
    const std::string entry_line = line(c.field, "GAS", 37, "NA");
    EXPECT_EQ(t.output, kStart + kCreatedAndChained + kHeading + c.printed + kDefaultQuestions + echo(entry_line) +
                            kAnotherEntry + kViewOffer + kMenu)
        << c.typed;
    EXPECT_EQ(file_bytes(on_c(kLedger)), crlf(kHeader + entry_line + "\n")) << c.typed;
  }
}

TEST_F(EntryDialogue, ADroppedEntryWritesNothingAndTheNextStartsAfresh) {
  // The first entry keeps a flawed date and is dropped; the same short date
  // in the fresh entry no longer sees the earlier answer's characters.
  const Transcript t = run(kCreateAndChain + "12/25/0a\nn\nDropped\n5\ny\nn\n" + "12/25\nn\nKept\n5.\nN\n" +
                           "\n\n\n\nn\nn\nx\n");
  EXPECT_EQ(t.output, kStart + kCreatedAndChained + kHeading +  //
                          kDatePrompt + kNumber + kReEnterDate + kDescriptionPrompt + kAmountPrompt + kNoPoint +
                          confirm_amount("5.00") + echo(line("12/25/0a", "Dropped", 33, "$5.00")) +  //
                          kDatePrompt + kSlash + kNumber + kNumber + kReEnterDate + kDescriptionPrompt + kAmountPrompt +
                          echo(line("12/25", "Kept", 36, "$5.00")) +  //
                          kDatePrompt + kDefaultQuestions + echo(kDefaultLine) + kAnotherEntry + kViewOffer + kMenu);
  EXPECT_EQ(file_bytes(on_c(kLedger)), crlf(kHeader + kDefaultLine + "\n"));
}

TEST_F(EntryDialogue, ADescriptionHoldingADollarSignIsRefusedWithOneAlertPerAnswer) {
  // "$$$" brings one alert, not three, because the answer is refused as a whole.
  const Transcript t = run(kCreateAndChain + "\nGas $5\n$$$\nGas\n\n\nn\nn\nx\n");
  const std::string entry_line = line("...NA...", "Gas", 37, "NA");
  EXPECT_EQ(t.output, kStart + kCreatedAndChained + kHeading + kDatePrompt + kDescriptionPrompt + kDollarAlert +
                          kDescriptionPrompt + kDollarAlert + kDescriptionPrompt + kAmountPrompt + echo(entry_line) +
                          kAnotherEntry + kViewOffer + kMenu);
  EXPECT_EQ(file_bytes(on_c(kLedger)), crlf(kHeader + entry_line + "\n"));
}

TEST_F(EntryDialogue, TheLongestDescriptionIsTakenWholeAndALongerOneAskedAgain) {
  const std::string longest(39, 'd');
  // The first answer has 40 characters and is refused entirely; its last character does not spill
  // into the next answer. The same text one shorter is then accepted.
  const Transcript t = run(kCreateAndChain + "\n" + longest + "d\n" + longest + "\n5.00\n\nn\nn\nx\n");
  const std::string entry_line = line("...NA...", longest, 1, "$5.00");
  EXPECT_EQ(t.output, kStart + kCreatedAndChained + kHeading + kDatePrompt + kDescriptionPrompt +
                          "\nThat answer is too long. Please use no more than 39 characters.\n" + kDescriptionPrompt +
                          kAmountPrompt + echo(entry_line) + kAnotherEntry + kViewOffer + kMenu);
  EXPECT_EQ(file_bytes(on_c(kLedger)), crlf(kHeader + entry_line + "\n"));
}

TEST_F(EntryDialogue, YesTypedInFullAtAnotherEntryLeavesItsLastLetterAsTheDate) {
  // As at the address confirmation, y is taken, e is dropped in the place of Enter, and s with its
  // line end becomes the date. It fails at all eight positions, and the n that follows keeps it.
  const Transcript t = run(kCreateAndChain + "\n\n\n\nyes\nn\n\n\n\nn\nn\nx\n");
  const std::string flawed_line = line("s", "GAS", 37, "NA");
  EXPECT_EQ(t.output, kStart + kCreatedAndChained + kHeading + kDatePrompt + kDefaultQuestions + echo(kDefaultLine) +
                          kAnotherEntry + kDatePrompt + kNumber + kNumber + kSlash + kNumber + kNumber + kSlash +
                          kNumber + kNumber + kReEnterDate + kDefaultQuestions + echo(flawed_line) + kAnotherEntry +
                          kViewOffer + kMenu);
  EXPECT_EQ(file_bytes(on_c(kLedger)), crlf(kHeader + kDefaultLine + "\n" + flawed_line + "\n"));
}

TEST_F(EntryDialogue, EntriesAddedInALaterRunGoAfterTheEarlierOnes) {
  // This run lays down the ledger, its first entry and the record from which the next run builds
  // its numbered list.
  run(kCreateAndChain + "\n\n\n\nn\nn\nx\n");
  // 2 opens the entry dialogue and 1 picks the first ledger listed. The amount .5 gains a leading
  // zero and a second decimal, giving $0.50, and since it has a point no confirmation is asked.
  const Transcript t = run("2\n1\n08/21/06\n\n.5\n\nn\nn\nx\n");
  const std::string entry_line = line("08/21/06", "GAS", 37, "$0.50");
  EXPECT_EQ(t.output, kStart + kHeading + "\t(1.)  Untitled\n" + "\nPlease enter the number of an above entry.\n" +
                          "Which inkwick would you like to write to?: " +
                          "\nFull Address: c:\\program files\\Untitled.txt\n" + kDatePrompt + kDefaultQuestions +
                          echo(entry_line) + kAnotherEntry + kViewOffer + kMenu);
  EXPECT_EQ(file_bytes(on_c(kLedger)), crlf(kHeader + kDefaultLine + "\n" + entry_line + "\n"));
}

TEST_F(EntryDialogue, ALedgerWhoseFolderWasRemovedEndsWithError4AfterTheWholeEntry) {
  make_folder_on_c("Ledgers");
  // The six Enters after the folder answer the confirmation, the offer, date, description, amount
  // and the entry's own confirmation.
  run("1\nTrip\nc:\\ledgers\n\n\n\n\n\n\n" "n\nn\nx\n");
  // The record stays, so the ledger is still listed and can be chosen; its absence shows when the
  // accepted entry is to be written.
  std::filesystem::remove_all(on_c("Ledgers"));
  const Transcript t = run("2\n1\n\n\n\n\nx\n");
  EXPECT_EQ(t.output, kStart + kHeading + "\t(1.)  Trip\n" + "\nPlease enter the number of an above entry.\n" +
                          "Which inkwick would you like to write to?: " + "\nFull Address: c:\\ledgers\\Trip.txt\n" +
                          kDatePrompt + kDefaultQuestions + echo(kDefaultLine) + kError4);
  EXPECT_EQ(t.exit_status, 0);
  // Writing an entry must not bring the removed folder back.
  EXPECT_FALSE(std::filesystem::exists(on_c("Ledgers")));
}

TEST_F(EntryDialogue, NoLedgerEverStartedEndsWithError3) {
  const Transcript t = run("2\n\nx\n");
  // Without recent logs there is no list to choose from, so the error follows the heading
  // directly.
  EXPECT_EQ(t.output, kStart + kHeading + kError3);
  EXPECT_EQ(t.exit_status, 0);
}

TEST_F(EntryDialogue, AQuestionNotAnsweredStillEndsCleanlyAndKeepsTheAcceptedEntries) {
  const std::string first_entry = "08/21/06\nGas\n12.5\n\n";
  const std::string session = kCreateAndChain + first_entry + "y\n" + "12/25/0a\ny\n12/25\nn\nGas $\nGas\n1234\ny\n12\nn\n";
  for (std::size_t cut = kCreateAndChain.size() + first_entry.size(); cut <= session.size(); ++cut) {
    // The index before the cut is valid because the loop starts well above zero, and the test for
    // the end comes before session[cut] is read. An answer such as "12" is thus cut both before
    // and after its Enter.
    const bool at_a_line_end = session[cut - 1] == '\n' || cut == session.size() || session[cut] == '\n';
    if (!at_a_line_end) continue;  // at every line end, and just before it
    const Transcript t = run(session.substr(0, cut));
    EXPECT_FALSE(t.timed_out) << cut;
    EXPECT_EQ(t.exit_status, 0) << cut;
    EXPECT_EQ(file_bytes(on_c(kLedger)), crlf(kHeader + line("08/21/06", "Gas", 37, "$12.50") + "\n")) << cut;
  }
}

TEST_F(EntryDialogue, YesToTheLastOfferSetsUpTheViewOfTheSameLedger) {
  const Transcript t = run(kCreateAndChain + "\n\n\n\nn\n\n");
  // rfind() with position 0 looks at the very start alone, so this asks whether the output begins
  // with the text. What the view prints after its heading is left unchecked.
  EXPECT_EQ(t.output.rfind(kStart + kCreatedAndChained + kHeading + kDatePrompt + kDefaultQuestions +
                               echo(kDefaultLine) + kAnotherEntry + kViewOffer + "\n\t\tView Inkwick\n\n",
                           0),
            0U);
  EXPECT_EQ(t.exit_status, 0);
}

}  // namespace
}  // namespace inkwick::testing
