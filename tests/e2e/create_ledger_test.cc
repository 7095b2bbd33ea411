// Starting a new ledger as a user meets it: the name and folder questions
// with their defaults, the address confirmation, the files it writes, the
// numbered errors, and what happens where a ledger already stands.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/harness.h"
#include "support/ledger_texts.h"

namespace inkwick::testing {
namespace {

// Sends the program a whole typed session as one string through run(), compares the printed
// transcript with one put together from the prompt constants and asked_address(), and then checks
// what stands on drive C:. The input is fixed in advance, so its lines must follow the order of
// the questions; one answer too few or too many shifts all that come after. CreateLedger begins
// without a ledger, while ExistingLedger first puts kOldLedger at the default address, so the same
// answers lead to the replace question. Files outlast a single run() within a test, so loops that
// change them set them up again.
const std::string kHeading = "\n\t\tNew Inkwick\n";
const std::string kDollarInName = "\n\n*** Alert *** Please do not use any '$' signs in the name.\n\n";
const std::string kTabInName = "\n\n*** Alert *** Please do not use any tabs in the name.\n\n";
const std::string kTabInFolder = "\n\n*** Alert *** Please do not use any tabs in the folder address.\n\n";
const std::string kTooLong29 = "\nThat answer is too long. Please use no more than 29 characters.\n";
const std::string kEntryHeading = "\n\t\tNew Entry\n\n";
const std::string kDatePrompt = "\nEnter date (ex. MM/DD/YY): ";

// Appears after the address is confirmed and before the ledger is touched. It ends without a line
// feed, which is why kKept starts with one; a replacement prints no message of its own.
const std::string kAlreadyThere =
    "\nAn inkwick already stands at this address. Replacing it would lose all of its entries.\n"
    "Type Y to replace it with a new, empty inkwick, or press Enter to keep it: ";
const std::string kKept = "\nThe inkwick that stands there is kept as it was.\n";

const std::string kDefaultAddress = "c:\\program files\\Untitled.txt";
// A record takes two lines: the folder with its closing backslash, then a tab and the name without
// ".txt". The line feeds here are bare, so comparisons with the file go through crlf().
const std::string kDefaultRecord = "c:\\program files\\\n\tUntitled\n";
// The folder on disk has capitals while kDefaultAddress is in small letters, so these tests also
// depend on the program matching the two regardless of case.
const char* const kDefaultLedger = "Program Files/Untitled.txt";

/// The two questions and the address they make, up to the confirmation.
std::string asked_address(const std::string& full_address) {
  // Typed answers do not show in the transcript, so one question follows directly on the last. The
  // accepted name question is already counted here; a refused name adds another prompt and its
  // alert in front.
  return kNamePrompt + kFolderPrompt + kSavedHere + full_address + "\n" + kAddressCorrect;
}

/// A new ledger file as it stands on disk: the header and nothing else.
std::string header_of(const std::string& title_name) { return ledger_header_bytes(title_name); }

class CreateLedger : public ProgramTest {};

TEST_F(CreateLedger, EnterAtEveryQuestionStartsUntitledInProgramFiles) {
  // In turn: 1 at the menu, Enter for name, folder and confirmation, n at the offer, x at the menu
  // that comes back.
  const Transcript t = run("1\n\n\n\nn\nx\n");
  EXPECT_EQ(t.output, kStart + kHeading + asked_address(kDefaultAddress) + kEntryOffer + kMenu);
  EXPECT_EQ(t.exit_status, 0);
  EXPECT_EQ(file_bytes(on_c(kDefaultLedger)), header_of("Untitled"));
  EXPECT_EQ(recent_logs(), crlf(kDefaultRecord));
}

TEST_F(CreateLedger, TypedNameAndFolderAreKeptAsTypedOnlyTheTitleIsCapitalised) {
  make_folder_on_c("Ledgers");
  // The letter s opens the same dialogue as 1 does elsewhere.
  const Transcript t = run("s\ngroceries 2006\nC:\\Ledgers\ny\nn\nx\n");
  EXPECT_EQ(t.output, kStart + kHeading + asked_address("C:\\Ledgers\\groceries 2006.txt") + kEntryOffer + kMenu);
  // The capital goes into the header's title alone: the file name and the record below keep
  // "groceries 2006".
  EXPECT_EQ(file_bytes(on_c("Ledgers/groceries 2006.txt")), header_of("Groceries 2006"));
  EXPECT_EQ(recent_logs(), crlf("C:\\Ledgers\\\n\tgroceries 2006\n"));
}

TEST_F(CreateLedger, BackslashRuleAddsOneBackslashOnlyWhereNoneEndsTheFolder) {
  make_folder_on_c("Ledgers");
  struct Case {
    const char* typed_folder;
    const char* full_address;
  };
  for (const Case& c : {Case{"c:\\ledgers", "c:\\ledgers\\Trip.txt"}, Case{"c:\\ledgers\\", "c:\\ledgers\\Trip.txt"},
                        Case{"\\", "\\Trip.txt"}}) {
    // The q at the confirmation keeps the rounds apart. The first two cases make the same address,
    // and had the first created Trip.txt, the second would meet the replace question.
    const Transcript t = run(std::string("1\nTrip\n") + c.typed_folder + "\nq\nn\nx\n");
    EXPECT_EQ(t.output, kStart + kHeading + asked_address(c.full_address) + kEntryOffer + kMenu) << c.typed_folder;
  }
}

TEST_F(CreateLedger, LongestNameAndFolderAreTakenWhole) {
  const std::string name(29, 'n');
  const std::string folder = "c:\\" + std::string(36, 'f');
  // The folder has to exist beforehand, because the program does not create a missing one but ends
  // with error 2.
  make_folder_on_c(std::string(36, 'f'));
  const Transcript t = run("1\n" + name + "\n" + folder + "\n\nn\nx\n");
  const std::string full_address = folder + "\\" + name + ".txt";
  // The folder has 3 + 36 = 39 characters; a backslash, 29 for the name and 4 for ".txt" bring it
  // to 73.
  EXPECT_EQ(full_address.size(), 73U);
  EXPECT_EQ(t.output, kStart + kHeading + asked_address(full_address) + kEntryOffer + kMenu);
  EXPECT_EQ(file_bytes(on_c(std::string(36, 'f') + "/" + name + ".txt")), header_of("N" + name.substr(1)));
}

TEST_F(CreateLedger, YesTypedInFullCreatesAndItsLastLetterDeclinesTheOffer) {
  // The confirmation takes the y, the e goes where Enter would normally be, and the s is left to
  // answer the offer. That is why the input has no separate n before the x.
  const Transcript t = run("1\n\n\nyes\nx\n");
  EXPECT_EQ(t.output, kStart + kHeading + asked_address(kDefaultAddress) + kEntryOffer + kMenu);
  EXPECT_EQ(file_bytes(on_c(kDefaultLedger)), header_of("Untitled"));
}

TEST_F(CreateLedger, AnyOtherAnswerAtTheConfirmationWritesNothing) {
  const Transcript t = run("1\n\n\nQ\nn\nx\n");
  // Declining the address still leads to the offer and the menu, so the transcript equals that of
  // a creation; the missing files below are what tells them apart.
  EXPECT_EQ(t.output, kStart + kHeading + asked_address(kDefaultAddress) + kEntryOffer + kMenu);
  EXPECT_FALSE(std::filesystem::exists(on_c(kDefaultLedger)));
  EXPECT_FALSE(std::filesystem::exists(on_c("Program Files/recentLogs.txt")));
}

TEST_F(CreateLedger, NoAtTheConfirmationAsksBothAgainWithTheDefaultsAgain) {
  // After the n, Enter at the name gives Untitled and not "first": an earlier answer does not
  // become the new default. The heading is printed once, before the first round.
  const Transcript t = run("1\nfirst\n\nn\n\n\n\nn\nx\n");
  EXPECT_EQ(t.output, kStart + kHeading + asked_address("c:\\program files\\first.txt") +
                          asked_address(kDefaultAddress) + kEntryOffer + kMenu);
  EXPECT_FALSE(std::filesystem::exists(on_c("Program Files/first.txt")));
  EXPECT_EQ(file_bytes(on_c(kDefaultLedger)), header_of("Untitled"));
  EXPECT_EQ(recent_logs(), crlf(kDefaultRecord));
}

TEST_F(CreateLedger, YesToTheOfferGoesStraightToTheFirstDateOfTheNewLedger) {
  // The fourth Enter accepts the offer, and input ends at the date question. Running out of input
  // there ends the program with status 0 and without another menu.
  const Transcript t = run("1\n\n\n\n\n");
  EXPECT_EQ(t.output, kStart + kHeading + asked_address(kDefaultAddress) + kEntryOffer + kEntryHeading + kDatePrompt);
  EXPECT_EQ(t.exit_status, 0);
}

TEST_F(CreateLedger, ANameHoldingADollarSignIsRefusedAndAskedAgain) {
  const Transcript t = run("1\nPay$day\n$\nPayday\n\n\nn\nx\n");
  EXPECT_EQ(t.output, kStart + kHeading + kNamePrompt + kDollarInName + kNamePrompt + kDollarInName +
                          asked_address("c:\\program files\\Payday.txt") + kEntryOffer + kMenu);
  EXPECT_EQ(recent_logs(), crlf("c:\\program files\\\n\tPayday\n"));
}

TEST_F(CreateLedger, TabsWhichMarkNamesInTheRecentLogsAreRefusedInNameAndFolder) {
  // A refused folder repeats the folder question alone; the name Trip, accepted before it, stands.
  const Transcript t = run("1\nTrip\tA\nTrip\n\tc:\\x\n\n\nn\nx\n");
  EXPECT_EQ(t.output, kStart + kHeading + kNamePrompt + kTabInName + kNamePrompt + kFolderPrompt + kTabInFolder +
                          kFolderPrompt + kSavedHere + "c:\\program files\\Trip.txt\n" + kAddressCorrect + kEntryOffer + kMenu);
  EXPECT_EQ(recent_logs(), crlf("c:\\program files\\\n\tTrip\n"));
}

TEST_F(CreateLedger, AnOverLongNameIsRefusedAndAskedAgain) {
  // The 30 characters are one over the limit and the whole line is dropped. Were a rest of it left
  // over, it would become the name in place of the Enter that follows.
  const Transcript t = run("1\n" + std::string(30, 'a') + "\n\n\nq\nn\nx\n");
  EXPECT_EQ(t.output, kStart + kHeading + kNamePrompt + kTooLong29 + asked_address(kDefaultAddress) + kEntryOffer + kMenu);
}

TEST_F(CreateLedger, AFolderThatDoesNotExistEndsWithError2AndLeavesNoRecord) {
  const Transcript t = run("1\n\nc:\\no such folder\n\n\nx\n");
  EXPECT_EQ(t.output, kStart + kHeading + asked_address("c:\\no such folder\\Untitled.txt") + kError2);
  // The numbered errors leave the exit status at 0, so the transcript is what shows them.
  EXPECT_EQ(t.exit_status, 0);
  // A failed ledger must leave no record, or the list would name a ledger that does not exist.
  EXPECT_FALSE(std::filesystem::exists(on_c("Program Files/recentLogs.txt")));
  EXPECT_FALSE(std::filesystem::exists(on_c("no such folder")));
}

TEST_F(CreateLedger, ARecentLogsFileThatCannotBeWrittenEndsWithError1BeforeTheLedger) {
  // A folder cannot be opened as a file for writing, whatever rights the user has, so this also
  // works when the tests run as root.
  std::filesystem::create_directories(on_c("Program Files/recentLogs.txt"));  // a folder in its place
  const Transcript t = run("1\n\n\n\n\nx\n");
  EXPECT_EQ(t.output, kStart + kHeading + asked_address(kDefaultAddress) + kError1);
  EXPECT_EQ(t.exit_status, 0);
  EXPECT_FALSE(std::filesystem::exists(on_c(kDefaultLedger)));
}

// Where a ledger already stands at the address, only a typed 'Y' replaces it.
class ExistingLedger : public ProgramTest {
 protected:
  // The header comes as file bytes already, so crlf() is applied to the entry line alone. The
  // entry gives the ledger something to lose.
  const std::string kOldLedger =
      header_of("Untitled") + crlf("08/21/06................GAS.....................................$12.50\n");

  void SetUp() override {
    // An override replaces the base version, so that has to be called by hand, and before the
    // first file is written.
    ProgramTest::SetUp();
    write_file(on_c(kDefaultLedger), kOldLedger);
  }
  /// Creates Untitled in the default folder once more, answering the
  /// replace question with `answer`, and declines the offer.
  Transcript create_again(const std::string& answer) { return run("1\n\n\n\n" + answer + "\nn\nx\n"); }
  // `after_question` is kKept for a kept ledger and empty for a replaced one; the offer and the
  // menu follow either way.
  [[nodiscard]] std::string transcript_with(const std::string& after_question) const {
    return kStart + kHeading + asked_address(kDefaultAddress) + kAlreadyThere + after_question + kEntryOffer + kMenu;
  }
};

TEST_F(ExistingLedger, EnterOrAnyKeyButYKeepsItByteForByte) {
  write_file(on_c("Program Files/recentLogs.txt"), crlf(kDefaultRecord));
  // No reset is needed between rounds, since a kept ledger that is already listed leaves both
  // files as they were.
  for (const char* answer : {"", "n", "x", "N"}) {
    const Transcript t = create_again(answer);
    EXPECT_EQ(t.output, transcript_with(kKept)) << answer;
    EXPECT_EQ(file_bytes(on_c(kDefaultLedger)), kOldLedger) << answer;
    EXPECT_EQ(recent_logs(), crlf(kDefaultRecord)) << answer;  // listed once, as before
  }
}

// Keeping adds a record when the logs lack one, whereas in the test above the listed ledger gets
// no second.
TEST_F(ExistingLedger, AKeptLedgerThatIsNotListedYetIsRecordedOnce) {
  const Transcript t = create_again("");
  EXPECT_EQ(t.output, transcript_with(kKept));
  EXPECT_EQ(file_bytes(on_c(kDefaultLedger)), kOldLedger);
  EXPECT_EQ(recent_logs(), crlf(kDefaultRecord));
}

TEST_F(ExistingLedger, ATypedYReplacesItWithAnEmptyLedgerRecordedOnceMore) {
  // A replacement is a new ledger: like every creation it appends a record.
  for (const char* answer : {"Y", "y"}) {
    // Both files are set up anew for each answer; otherwise the second round would begin with two
    // records and end with three.
    write_file(on_c("Program Files/recentLogs.txt"), crlf(kDefaultRecord));
    write_file(on_c(kDefaultLedger), kOldLedger);
    const Transcript t = create_again(answer);
    EXPECT_EQ(t.output, transcript_with("")) << answer;
    EXPECT_EQ(file_bytes(on_c(kDefaultLedger)), header_of("Untitled")) << answer;
    EXPECT_EQ(recent_logs(), crlf(kDefaultRecord + kDefaultRecord)) << answer;
  }
}

TEST_F(ExistingLedger, AReplacementOfALedgerNotListedYetIsRecordedOnce) {
  const Transcript t = create_again("y");
  EXPECT_EQ(t.output, transcript_with(""));
  EXPECT_EQ(file_bytes(on_c(kDefaultLedger)), header_of("Untitled"));
  EXPECT_EQ(recent_logs(), crlf(kDefaultRecord));
}

// The replace question is answered only by a line typed after it was shown:
// whatever is left of the line that confirmed the address is thrown away, and
// only a fresh line of exactly Y or y replaces.
TEST_F(ExistingLedger, TypingAheadNeverAnswersTheReplaceQuestion) {
  struct Case {
    const char* typed;  // from the address confirmation on
    bool replaced;
    bool ends_at_question;  // input ends there: nothing after the question
  };
  // In "yyy\ny\nn\nx\n" the first y confirms the address, "yy" is thrown away, the fresh y
  // replaces, n declines the offer and x leaves. Without a ledger in the way, the s of "yes"
  // answers the offer; here the rest of that line is discarded.
  const Case cases[] = {
      {"yyy\n\nn\nx\n", false, false},
      {"yy\n\nn\nx\n", false, false},
      {"Yes, replace it\n\nn\nx\n", false, false},
      {"YYYY\n\nn\nx\n", false, false},
      {"yyy", false, true},       // input ends in the typed-ahead line
      {"yyy\n", false, true},    // ... or at the question
      {"y\n", false, true},
      {"y\nY", false, true},     // a Y without its Enter answers nothing
      {"y\nyes\nn\nx\n", false, false},
      {"y\n Y\nn\nx\n", false, false},
      {"y\nYY\nn\nx\n", false, false},
      {"yyy\ny\nn\nx\n", true, false},  // the fresh line after the type-ahead counts
      {"yes\nY\nn\nx\n", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    write_file(on_c("Program Files/recentLogs.txt"), crlf(kDefaultRecord));
    write_file(on_c(kDefaultLedger), kOldLedger);
    const Transcript t = run(std::string("1\n\n\n") + c.typed);
    const std::string asked = kStart + kHeading + asked_address(kDefaultAddress) + kAlreadyThere;
    // When input runs out at the question, neither kKept nor the offer is printed, and the checks
    // below expect the old ledger and its single record.
    if (c.ends_at_question) {
      EXPECT_EQ(t.output, asked);
    } else {
      EXPECT_EQ(t.output, asked + (c.replaced ? "" : kKept) + kEntryOffer + kMenu);
    }
    EXPECT_EQ(t.exit_status, 0);
    EXPECT_EQ(file_bytes(on_c(kDefaultLedger)), c.replaced ? header_of("Untitled") : kOldLedger);
    EXPECT_EQ(recent_logs(), crlf(c.replaced ? kDefaultRecord + kDefaultRecord : kDefaultRecord));
  }
}

TEST_F(ExistingLedger, TheSameAddressInOtherCapitalsIsTheSameLedger) {
  write_file(on_c("Program Files/recentLogs.txt"), crlf(kDefaultRecord));
  // Case is ignored twice: in finding the file, and in matching the address with the record, which
  // would otherwise be added a second time in capitals.
  const Transcript t = run("1\nUNTITLED\nC:\\PROGRAM FILES\n\n\nn\nx\n");
  EXPECT_EQ(t.output, kStart + kHeading + asked_address("C:\\PROGRAM FILES\\UNTITLED.txt") + kAlreadyThere + kKept +
                          kEntryOffer + kMenu);
  EXPECT_EQ(file_bytes(on_c(kDefaultLedger)), kOldLedger);
  EXPECT_EQ(recent_logs(), crlf(kDefaultRecord));
}

TEST_F(ExistingLedger, AnEmptyFileHasNoEntriesToLoseAndBecomesTheLedgerWithoutAQuestion) {
  // Such as a creation leaves that could not write the header.
  for (const std::string& recorded : {std::string(), crlf(kDefaultRecord)}) {
    write_file(on_c("Program Files/recentLogs.txt"), recorded);
    write_file(on_c(kDefaultLedger), "");
    const Transcript t = run("1\n\n\n\nn\nx\n");
    EXPECT_EQ(t.output, kStart + kHeading + asked_address(kDefaultAddress) + kEntryOffer + kMenu);
    EXPECT_EQ(file_bytes(on_c(kDefaultLedger)), header_of("Untitled"));
    EXPECT_EQ(recent_logs(), crlf(kDefaultRecord));  // listed once
  }
}

}  // namespace
}  // namespace inkwick::testing
