// Answers as every path checks them: `add` counts what the dialogue counts
// and refuses what it refuses, no control character reaches a ledger, no
// entry reaches a file that is no ledger, an entry written is a success even
// when it cannot be printed, and a new ledger's name and its record are
// taken as the file system takes them.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "e2e/harness.h"
#include "support/ledger_texts.h"

namespace inkwick::testing {
namespace {
// The title is spelled "Trip" although most tests record the file as `trip`. The create test also
// expects this header in a new ledger named Trip, so changing the spelling here breaks it.
const std::string kHeader = ledger_header("Trip");
const char* const kTrip = "Ledgers/trip.txt";
const char* const kRecentLogs = "Program Files/recentLogs.txt";

const std::string kHeading = "\n\t\tNew Entry\n\n";
const std::string kDatePrompt = "\nEnter date (ex. MM/DD/YY): ";
const std::string kDescriptionPrompt = "\nEnter description \n(less than 40 characters and no '$' signs): ";
const std::string kAmountPrompt = "\nEnter amount: \n";  // with the line feed printed after the answer
const std::string kAnotherEntry = "\nWould you like to make another entry to the same inkwick? (Y/N): ";
const std::string kViewOffer = "\nWould you like to view the same inkwick? (Y/N): ";

const std::string kControlInDate = "\n\n*** Alert *** Please do not use any control characters in the date.\n\n";
const std::string kControlInDescription =
    "\n\n*** Alert *** Please do not use any control characters in the description.\n\n";
const std::string kControlInAmount = "\n\n*** Alert *** Please do not use any control characters in the amount.\n\n";
const std::string kControlInFolder =
    "\n\n*** Alert *** Please do not use any control characters in the folder address.\n\n";
const std::string kForbiddenInName =
    "\n\n*** Alert *** Please do not use any of \\ / : * ? \" < > | or control characters in the name.\n\n";

// Counts copies of `text`, not bytes: `repeated("é", 39)` is 39 characters but 78 bytes, which is
// how the tests tell a character limit from a byte limit.
std::string repeated(const std::string& text, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += text;
  return out;
}

/// An entry line with its line end: date, the 16-dot leader, description,
/// `fill` dots, amount.
std::string line(const std::string& date, const std::string& description, std::size_t fill,
                 const std::string& amount) {
  // Callers choose `fill` so that description and dots make 40 characters together: "Lunch" takes
  // 35, "GAS" takes 37. The helper does not compute this, so a new description needs its own
  // count.
  return date + std::string(16, '.') + description + std::string(fill, '.') + amount + "\n";
}

/// The ledger picker of the entry dialogue over `names`, answered, showing
/// `full_address`.
std::string picked(const std::vector<std::string>& names, const std::string& full_address) {
  std::string shown = kHeading;
  // Numbers start at 1, as the user types them, while `i` starts at 0.
  for (std::size_t i = 0; i < names.size(); ++i) shown += "\t(" + std::to_string(i + 1) + ".)  " + names[i] + "\n";
  // The typed number does not appear in the output, so the address text follows the question
  // directly.
  return shown + "\nPlease enter the number of an above entry.\nWhich inkwick would you like to write to?: " +
         "\nFull Address: " + full_address + "\n";
}

class Answers : public ProgramTest {
 protected:
  /// The ledger trip, recorded, with `entries` after its header.
  void store_trip(const std::string& entries = "") {
    // A record is the folder with its closing backslash, then a tab and the ledger's name without
    // `.txt`. Together they name the file written on the next line.
    write_file(on_c(kRecentLogs), crlf("C:\\Ledgers\\\n\ttrip\n"));
    write_file(on_c(kTrip), crlf(kHeader + entries));
  }
  // The stored bytes have CRLF line ends, so expected text built with "\n" has to go through
  // `crlf` before it is compared.
  [[nodiscard]] std::string trip_bytes() const { return file_bytes(on_c(kTrip)); }
};

// ---- counted in characters, as the dialogue counts -----------------------------

TEST_F(Answers, AddTakesAnswersOfAsManyCharactersAsTheDialogueTakes) {
  // These answers sit exactly on a limit in characters and beyond it in bytes. The descriptions
  // have 39 characters in 78, 117 and 153 bytes, the fourth date has 9 in 10 bytes, and the last
  // amount has 19 in 37 bytes.
  const struct {
    std::string date, description, amount;
  } kCases[] = {
      {"01/02/26", repeated("é", 39), "1.00"},
      {"01/02/26", repeated("€", 39), "1.00"},
      {"01/02/26", repeated("😀", 38) + "x", "1.00"},
      {"01/02/26é", "Lunch", "1.00"},
      {"01/02/26", "Lunch", "N" + repeated("é", 18)},
  };
  for (const auto& c : kCases) {
    store_trip();
    // The script picks the entry dialogue and ledger 1, gives the three answers, confirms the
    // entry with `y`, declines another entry and the view with two `n`, and leaves with `x`.
    const Transcript dialogue = run("2\n1\n" + c.date + "\n" + c.description + "\n" + c.amount + "\ny\nn\nn\nx\n");
    ASSERT_EQ(dialogue.exit_status, 0);
    const std::string written_by_dialogue = trip_bytes();
    // Without this check, a dialogue and an `add` that both wrote nothing would compare equal and
    // the test would pass.
    ASSERT_GT(written_by_dialogue.size(), crlf(kHeader).size()) << c.description << c.date << c.amount;

    // The ledger goes back to its bare header, so the bytes `add` leaves can be compared with the
    // dialogue's whole file.
    store_trip();
    const Transcript t = run_with_arguments({"add", "trip", c.date, c.description, c.amount});
    EXPECT_EQ(t.exit_status, 0) << t.errors;
    EXPECT_EQ(t.errors, "");
    EXPECT_EQ(trip_bytes(), written_by_dialogue);
    // `add` prints the entry line with a plain line feed. Once converted, it must equal what the
    // file holds after the header.
    EXPECT_EQ(crlf(t.output), written_by_dialogue.substr(crlf(kHeader).size()));
  }
}

/// Random answers, mostly near what the questions take: digits, slashes,
/// points, letters of one to four bytes, blanks, '$', control characters,
/// at lengths around each limit.
class RandomAnswers {
 public:
  // The engine is seeded once, so a failing round can be met again by running the same seed from
  // the start. The draws may differ between standard libraries, because the distribution's
  // algorithm is not fixed by the C++ standard.
  explicit RandomAnswers(unsigned seed) : random_(seed) {}

  // One date in four is free text of 0 to 11 characters, passing the limit of 9 on both sides. The
  // rest stay close to a valid date.
  std::string date() { return one_in(4) ? text("0123456789/.aé\x1b", 11) : mutated("01/02/26"); }
  std::string description() {
    // The first alphabet adds '$' and control characters, so it mostly tests refusal by content.
    // The second leaves them out, so that length, up to 41 against a limit of 39, decides more
    // often.
    return one_in(3) ? text("abc xyz.,é€😀$\t\x1b\x7f", 42) : text("abc xyz.,é€😀", 41);
  }
  std::string amount() {
    static const std::vector<std::string> kUsual = {"12.50", "5", "1234.00", "N/A", ".5", "$3.25", "999.99"};
    return one_in(4) ? text("0123456789.Né$\t", 21) : mutated(kUsual[below(kUsual.size())]);
  }

 private:
  bool one_in(std::size_t n) { return below(n) == 0; }
  // Both ends of the distribution are included, hence `n - 1`. `n` must be at least 1: for 0 the
  // unsigned subtraction would wrap to the largest value.
  std::size_t below(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }

  /// A character of `alphabet`, where a character is a whole UTF-8 sequence.
  std::string character(const std::string& alphabet) {
    std::vector<std::string> characters;
    for (std::size_t i = 0; i < alphabet.size();) {
      const auto lead = static_cast<unsigned char>(alphabet[i]);
      // The lead byte gives the length of the sequence: "é" starts with 0xC3 and takes 2 bytes,
      // "€" with 0xE2 takes 3, "😀" with 0xF0 takes 4. The alphabet must be well-formed UTF-8,
      // since a stray continuation byte would be read as a lead.
      const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      characters.push_back(alphabet.substr(i, length));
      i += length;
    }
    // Drawing from whole characters gives "😀" the same chance as "a" and cannot yield a broken
    // sequence. The alphabet must not be empty.
    return characters[below(characters.size())];
  }

  // The length is drawn from 0 to `longest`, both included, and counts characters rather than
  // bytes. An empty answer is therefore possible.
  std::string text(const std::string& alphabet, std::size_t longest) {
    std::string out;
    for (std::size_t count = below(longest + 1); count > 0; --count) out += character(alphabet);
    return out;
  }

  /// `text` with one character changed, added or taken away now and then.
  std::string mutated(std::string text) {
    // Half of the answers stay as they are. An empty text has no position to draw, so it must
    // return before `below(0)`.
    if (one_in(2) || text.empty()) return text;
    // The position is a byte index. That is sound because the texts passed in are plain ASCII; a
    // longer sequence could be cut in the middle.
    const std::size_t at = below(text.size());
    const std::string other = character("0/.é\t\x1bx");
    // With "01/02/26", position 2 and "é", the three cases give "01é02/26", "01é/02/26" and
    // "0102/26". An insertion lands before an existing character, not after the last one.
    switch (below(3)) {
      case 0:
        return text.substr(0, at) + other + text.substr(at + 1);
      case 1:
        return text.substr(0, at) + other + text.substr(at);
      default:
        return text.substr(0, at) + text.substr(at + 1);
    }
  }

  // Each draw advances this engine, so the order in which a test asks for date, description and
  // amount is part of what the seed reproduces.
  std::mt19937 random_;
};

/// Whether the dialogue refused an answer (an alert, an answer too long,
/// errors offered to be re-entered) before it showed the entry.
bool refused_before_echo(const std::string& output) {
  // When the entry was not shown, `echo` is `npos`, and a refusal found anywhere counts. A refusal
  // that is absent is `npos` too, which is not less than `echo`, so an output with neither gives
  // false.
  const std::size_t echo = output.find("This is your entry");
  for (const char* refusal : {"*** Alert ***", "That answer is too long", "Errors were found"}) {
    if (output.find(refusal) < echo) return true;
  }
  return false;
}

// `add` runs first because its error text tells whether the dialogue will ask for a confirmation,
// and the dialogue's script has to hold an answer for that question.
TEST_F(Answers, AddAcceptsExactlyWhatTheDialogueAcceptsAndWritesTheSameLineOnRandomAnswers) {
  constexpr unsigned kSeed = 20261216;
  constexpr int kRounds = 40;
  RandomAnswers answers(kSeed);
  int accepted = 0;
  for (int round = 0; round < kRounds; ++round) {
    const std::string date = answers.date();
    const std::string description = answers.description();
    const std::string amount = answers.amount();
    const std::string shown = "seed " + std::to_string(kSeed) + " round " + std::to_string(round) + ": [" + date +
                              "] [" + description + "] [" + amount + "]";

    store_trip();
    Transcript t = run_with_arguments({"add", "trip", date, description, amount});
    const bool asks_to_confirm = t.errors.find("would be asked to confirm") != std::string::npos;
    // Such an answer is not refused for good: the dialogue would take it after a `y`, and `--yes`
    // is the counterpart on the command line.
    if (asks_to_confirm) t = run_with_arguments({"add", "trip", date, description, amount, "--yes"});
    // Must be read before the next `store_trip`, which resets the ledger for the dialogue.
    const std::string written_by_add = trip_bytes();

    store_trip();
    // The extra `y` goes in only when the confirmation is expected. Otherwise it would be taken by
    // the next question and shift the answers after it.
    const Transcript dialogue = run("2\n1\n" + date + "\n" + description + "\n" + amount + "\n" +
                                    (asks_to_confirm ? "y\n" : "") + "y\nn\nn\nx\n");
    if (t.exit_status == 0) {
      ++accepted;
      EXPECT_FALSE(refused_before_echo(dialogue.output)) << shown << "\n" << dialogue.output;
      EXPECT_EQ(trip_bytes(), written_by_add) << shown;
      EXPECT_EQ(crlf(t.output), written_by_add.substr(crlf(kHeader).size())) << shown;
    } else {
      // The dialogue's ledger is not compared here: after a refusal the question is asked again
      // and takes the next scripted line, so the script no longer matches its questions.
      EXPECT_EQ(t.exit_status, 1) << shown;
      EXPECT_TRUE(refused_before_echo(dialogue.output)) << shown << "\n" << t.errors << dialogue.output;
      EXPECT_EQ(written_by_add, crlf(kHeader)) << shown;
    }
  }
  // Both outcomes are met often enough to matter.
  EXPECT_GT(accepted, kRounds / 5);
  // With 40 rounds the bounds are 8 and 32, so 9 to 31 accepted answers pass. The multiplication
  // comes first because `4 / 5` alone is 0 in integers.
  EXPECT_LT(accepted, kRounds * 4 / 5);
}

// ---- control characters ----------------------------------------------------------

TEST_F(Answers, AddRefusesControlCharactersAndAnswersTooLongAndWritesNothing) {
  // One setup serves the whole loop, since no case may write. An entry that slipped through would
  // also fail the cases after it.
  store_trip();
  // The cases isolate one reason each. "01/02/26\x1b" has 9 characters, so its length is allowed
  // and the control character decides; "01/02/26éé" has 10 and is too long. A carriage return is
  // reported as a line break rather than as a control character.
  const struct {
    std::string date, description, amount, errors;
  } kCases[] = {
      {"01/02/26", "Left\x1b[D", "1.00", "the description holds a control character"},
      {"01/02/26", "Tab\tbed", "1.00", "the description holds a control character"},
      {"01/02/26", "Bell\a", "1.00", "the description holds a control character"},
      {"01/02/26", "Delete\x7f", "1.00", "the description holds a control character"},
      {"01/02/26\x1b", "Lunch", "1.00", "the date holds a control character"},
      {"01/02/26", "Lunch", "N\x1b[2J", "the amount holds a control character"},
      {"01/02/26", "Lunch", "\t5.00", "the amount holds a control character"},
      {"01/02/26", "Lunch\r", "1.00", "the description holds a line break"},
      {"01/02/26", repeated("é", 40), "1.00", "the description has more than 39 characters"},
      {"01/02/26éé", "Lunch", "1.00", "the date has more than 9 characters"},
      {"01/02/26", "Lunch", "N" + repeated("é", 19), "the amount has more than 19 characters"},
  };
  for (const auto& c : kCases) {
    const Transcript t = run_with_arguments({"add", "trip", c.date, c.description, c.amount});
    EXPECT_EQ(t.exit_status, 1) << c.errors;
    EXPECT_EQ(t.output, "");
    EXPECT_EQ(t.errors, "inkwick: entry not written: " + c.errors + "\n");
    EXPECT_EQ(trip_bytes(), crlf(kHeader)) << c.errors;
  }
}

TEST_F(Answers, TheEntryDialogueRefusesControlCharactersWithAnAlertAndAsksAgain) {
  store_trip();
  // The picker's number read still skips a tab before the number.
  const Transcript t = run("2\n\t1\n01/02/26\x1b\n01/02/26\nTab\tbed\nLunch\nN\x1b[D\n1.00\ny\nn\nn\nx\n");
  const std::string entry = line("01/02/26", "Lunch", 35, "$1.00");
  // A refused answer adds its alert and the same question again, nothing else: the picker and the
  // questions already answered do not come back.
  EXPECT_EQ(t.output, kStart + picked({"trip"}, "C:\\Ledgers\\trip.txt") + kDatePrompt + kControlInDate +
                          kDatePrompt + kDescriptionPrompt + kControlInDescription + kDescriptionPrompt +
                          kAmountPrompt + kControlInAmount + kAmountPrompt + "\n\tThis is your entry...\n\n" + entry +
                          "\nIs this entry correct? (Y/N): " + kAnotherEntry + kViewOffer + kMenu);
  EXPECT_EQ(trip_bytes(), crlf(kHeader + entry));
}

TEST_F(Answers, TheCreateDialogueRefusesControlCharactersInTheNameAndTheFolder) {
  make_folder_on_c("Ledgers");
  // Name and folder are each given wrongly, then rightly. The empty line accepts the address
  // shown, `n` declines the entry offer and `x` leaves.
  const Transcript t = run("1\nTrip\x7f\nTrip\nC:\\Ledgers\x1b\nC:\\Ledgers\n\nn\nx\n");
  EXPECT_EQ(t.output, kStart + "\n\t\tNew Inkwick\n" + kNamePrompt + kForbiddenInName + kNamePrompt + kFolderPrompt +
                          kControlInFolder + kFolderPrompt + kSavedHere + "C:\\Ledgers\\Trip.txt\n" + kAddressCorrect +
                          kEntryOffer + kMenu);
  // The folder was typed without a closing backslash but is recorded with one.
  EXPECT_EQ(recent_logs(), crlf("C:\\Ledgers\\\n\tTrip\n"));
  EXPECT_EQ(file_bytes(on_c("Ledgers/Trip.txt")), crlf(kHeader));
}

TEST_F(Answers, ALedgerThatHoldsControlCharactersAlreadyIsShownAsItIs) {
  // The description has 16 characters, counting the tab and the escape, so 24 dots fill it to 40.
  const std::string entry = line("01/02/26", "Tab\tand \x1b[1mbold", 24, "$1.00");
  store_trip(entry);
  const Transcript t = run_with_arguments({"view", "trip"});
  EXPECT_EQ(t.exit_status, 0);
  EXPECT_NE(t.output.find(kHeader + entry), std::string::npos) << t.output;
}

// ---- only a ledger takes an entry ----------------------------------------------------

TEST_F(Answers, AddWritesToNoFileThatIsNotALedger) {
  store_trip();
  // The second record leads back to the recent-logs file itself: its folder steps out through `..`
  // and in again, and its name differs in case. Comparing addresses as plain text would miss it.
  write_file(on_c(kRecentLogs), crlf("C:\\Ledgers\\\n\ttrip\nc:\\program files\\..\\Program Files\\\n\tRECENTLOGS\n"));
  write_file(on_c("notes.txt"), crlf("Shopping list\nmilk\n"));
  const std::string recorded = recent_logs();
  const std::string kRecentLogsItself = " is the recent-logs file, not a ledger";
  struct Case {
    std::string ledger, errors;
  };
  // An address is quoted in the error as it was typed. The number 2 and the name "recentlogs" are
  // quoted as the address of the record they pick, which also shows that the name is matched
  // without regard to case.
  std::vector<Case> cases = {
      {"C:\\Program Files\\recentLogs.txt", "C:\\Program Files\\recentLogs.txt" + kRecentLogsItself},
      {"c:/PROGRAM FILES/RECENTLOGS.TXT", "c:/PROGRAM FILES/RECENTLOGS.TXT" + kRecentLogsItself},
      {"C:\\Ledgers\\..\\Program Files\\recentlogs.txt",
       "C:\\Ledgers\\..\\Program Files\\recentlogs.txt" + kRecentLogsItself},
      {"2", "c:\\program files\\..\\Program Files\\RECENTLOGS.txt" + kRecentLogsItself},
      {"recentlogs", "c:\\program files\\..\\Program Files\\RECENTLOGS.txt" + kRecentLogsItself},
      {"C:\\notes.txt",
       "C:\\notes.txt is not a ledger: its first line is neither a ledger's title line nor an entry line"},
  };
  // Host paths can be handed over directly only when the program runs natively here, so these two
  // cases are left out for a foreign build.
  if (!runs_foreign_program()) {
    const std::string host_recent_logs = on_c(kRecentLogs).string();
    cases.push_back({host_recent_logs, host_recent_logs + kRecentLogsItself});
    const std::string bashrc = (temp_ / "home" / ".bashrc").string();
    write_file(bashrc, "# ~/.bashrc: read by every shell\nalias ll='ls -l'\n");
    cases.push_back(
        {bashrc, bashrc + " is not a ledger: its first line is neither a ledger's title line nor an entry line"});
  }
  for (const Case& c : cases) {
    const Transcript t = run_with_arguments({"add", c.ledger, "01/02/26", "Lunch", "1.00"});
    EXPECT_EQ(t.exit_status, 1) << c.ledger;
    EXPECT_EQ(t.output, "");
    EXPECT_EQ(t.errors, "inkwick: entry not written: " + c.errors + "\n");
  }
  // Compared after the loop, so a write by any of the cases shows up here.
  EXPECT_EQ(recent_logs(), recorded);
  EXPECT_EQ(file_bytes(on_c("notes.txt")), crlf("Shopping list\nmilk\n"));
  if (!runs_foreign_program()) {
    EXPECT_EQ(file_bytes(temp_ / "home" / ".bashrc"), "# ~/.bashrc: read by every shell\nalias ll='ls -l'\n");
  }
}

TEST_F(Answers, AddWritesToALedgerBeingMadeAndToOneWhoseHeaderIsGone) {
  const std::string entry = line("01/02/26", "Lunch", 35, "$1.00");
  const std::string old_entry = line("...NA...", "GAS", 37, "NA");
  // An empty file takes an entry, and so does a file whose first line is an entry line. In the
  // last case the nine dots of the date run into the 16-dot leader, leaving 25 dots before "GAS"
  // that must still be read as an entry line.
  const struct {
    std::string file, before;
  } kCases[] = {
      {"Ledgers/new.txt", ""},
      {"Ledgers/headless.txt", crlf(old_entry)},
      {"Ledgers/dots.txt", crlf(line(".........", "GAS", 37, "NA"))},
  };
  for (const auto& c : kCases) {
    write_file(on_c(c.file), c.before);
    std::string address = "C:\\" + c.file;
    // Only the first slash is replaced, which is enough because these paths have a single folder.
    address[address.find('/')] = '\\';
    const Transcript t = run_with_arguments({"add", address, "01/02/26", "Lunch", "1.00"});
    EXPECT_EQ(t.exit_status, 0) << c.file << t.errors;
    // The old bytes must stay in front untouched, and no header is added to a file that lacks one.
    EXPECT_EQ(file_bytes(on_c(c.file)), c.before + crlf(entry)) << c.file;
  }
}

TEST_F(Answers, TheEntryDialogueOnARecordOfTheRecentLogsFileEndsWithError4BeforeAnyQuestion) {
  store_trip();
  write_file(on_c(kRecentLogs), crlf("C:\\Ledgers\\\n\ttrip\nc:\\program files\\..\\Program Files\\\n\tRECENTLOGS\n"));
  const std::string recorded = recent_logs();
  const Transcript t = run("2\n2\n01/02/26\nLunch\n1.00\ny\nn\nn\nx\n");
  // The output ends at the error: no date question and no menu follow, although the script still
  // holds answers for them.
  EXPECT_EQ(t.output, kStart + picked({"trip", "RECENTLOGS"}, "c:\\program files\\..\\Program Files\\RECENTLOGS.txt") +
                          kError4);
  EXPECT_EQ(t.exit_status, 0);
  // Only the start and the end of the message are checked, which leaves room for other text
  // between them.
  EXPECT_TRUE(t.errors.starts_with("inkwick: cannot append to c:\\program files\\..\\Program Files\\RECENTLOGS.txt"))
      << t.errors;
  EXPECT_TRUE(t.errors.ends_with(": It holds the list of the ledgers, not a ledger\n")) << t.errors;
  EXPECT_EQ(recent_logs(), recorded);
  EXPECT_EQ(trip_bytes(), crlf(kHeader));
}

// ---- an entry written is a success -------------------------------------------------------

using AnswersOnPosix = Answers;

// The alias gives this test a suite name of its own, so a test filter can select it or leave it
// out separately.
TEST_F(AnswersOnPosix, AddWhoseEntryCannotBePrintedWarnsAndSucceeds) {
  const std::string entry = line("01/02/26", "Lunch", 35, "$1.00");
  // Standard output fails in two ways: writes to `/dev/full` report a full device, and a closed
  // descriptor cannot be written at all.
  for (const bool closed : {false, true}) {
    store_trip();
    const std::string errors_file = (temp_ / "errors").string();
    std::vector<std::string> env_strings = {"INKWICK_DRIVES=" + (temp_ / "drives").string(),
                                            "HOME=" + (temp_ / "home").string()};
    std::vector<char*> envp;
    // `envp` points into `env_strings`, so those strings must stay alive and unmoved until
    // `execve`. The list must end with a null pointer.
    for (auto& variable : env_strings) envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::vector<std::string> argv_strings = {INKWICK_PROGRAM, "add", "trip", "01/02/26", "Lunch", "1.00"};
    // Under an emulator the program is started through it.
    if (const char* runner = std::getenv("INKWICK_TEST_RUNNER"); runner != nullptr && *runner != '\0') {
      // The runner becomes `argv[0]`, the file `execve` starts. It has to go in before pointers
      // are taken, since inserting moves the strings. `execve` does not search PATH, so the
      // variable must hold a path.
      argv_strings.insert(argv_strings.begin(), runner);
    }
    std::vector<char*> argv;
    for (auto& argument : argv_strings) argv.push_back(argument.data());
    argv.push_back(nullptr);

    // The argument and environment lists are built before the fork, which leaves the child with
    // little more than system calls. It leaves through `_exit`, so it does not flush the parent's
    // copied buffers or run on into the tests.
    const pid_t pid = ::fork();
    if (pid == 0) {
      // Truncating matters in the second round, which would otherwise still see the first round's
      // warning.
      const int errors = ::open(errors_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const int nothing = ::open("/dev/null", O_RDONLY);
      // 126 marks a failed setup and 127 a program that could not be started, so neither is
      // mistaken for the success expected below.
      if (errors < 0 || nothing < 0) ::_exit(126);
      ::dup2(errors, STDERR_FILENO);
      ::dup2(nothing, STDIN_FILENO);
      // With descriptor 1 free, a file the program opens may be given that number. The ledger
      // check at the end would then show entry text printed into it by mistake.
      if (closed) {
        ::close(STDOUT_FILENO);
      } else {
        const int full = ::open("/dev/full", O_WRONLY);
        if (full < 0) ::_exit(126);
        ::dup2(full, STDOUT_FILENO);
      }
      ::execve(argv[0], argv.data(), envp.data());
      ::_exit(127);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << (closed ? "closed" : "full");
    EXPECT_EQ(file_bytes(errors_file),
              "inkwick: warning: the entry is written, but standard output could not take it\n");
    EXPECT_EQ(trip_bytes(), crlf(kHeader + entry)) << (closed ? "closed" : "full");
  }
}

// ---- names as the file system takes them -----------------------------------------------

TEST_F(Answers, AListedLedgerStartedAgainByAnotherCaseIsListedAsItsFileSystemTakesIt) {
  // The two empty answers take the default folder and accept the address, so the ledger lands in
  // `Program Files`.
  ASSERT_EQ(run("1\nCafé\n\n\nn\nx\n").exit_status, 0);
  if (runs_foreign_program()) {
    // Windows takes "CAFÉ" for "Café": the ledger stands already, is kept,
    // and is listed once.
    const Transcript t = run("1\nCAFÉ\n\n\n\nn\nx\n");
    EXPECT_NE(t.output.find("\nThe inkwick that stands there is kept as it was.\n"), std::string::npos) << t.output;
    // One record remains, in the spelling used first, and the file's title keeps that spelling
    // too.
    EXPECT_EQ(recent_logs(), crlf("c:\\program files\\\n\tCafé\n"));
    EXPECT_EQ(file_bytes(on_c("Program Files/Café.txt")), crlf(ledger_header("Café")));
  } else {
    // The drives folder tells "É" from "é": another ledger, listed too.
    const Transcript t = run("1\nCAFÉ\n\n\nn\nx\n");
    EXPECT_EQ(t.output.find("stands"), std::string::npos) << t.output;
    // Both ledgers are listed, and the folder line is repeated for the second record although the
    // folder is the same.
    EXPECT_EQ(recent_logs(), crlf("c:\\program files\\\n\tCafé\nc:\\program files\\\n\tCAFÉ\n"));
    EXPECT_EQ(file_bytes(on_c("Program Files/CAFÉ.txt")), crlf(ledger_header("CAFÉ")));
  }
}

}  // namespace
}  // namespace inkwick::testing
