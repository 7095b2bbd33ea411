// Names and descriptions in any language, typed as UTF-8: every character
// counts as one in the limits and in the entry line's layout, whatever its
// bytes, so amounts stand in one column; a byte that is no part of valid
// UTF-8 counts as a character of its own. The ledger's file is named with the
// text as typed.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/harness.h"
#include "support/ledger_texts.h"

namespace inkwick::testing {
namespace {

const std::string kNewLedger =
    "\n\t\tNew Inkwick\n"
    "\nWhat do you want to name this inkwick? \n(less than 30 characters): ";
const std::string kEntryHeading = "\n\t\tNew Entry\n\n";
const std::string kDatePrompt = "\nEnter date (ex. MM/DD/YY): ";
const std::string kDescriptionPrompt = "\nEnter description \n(less than 40 characters and no '$' signs): ";
const std::string kAmountPrompt = "\nEnter amount: \n";
const std::string kEntryCorrect = "Is this entry correct? (Y/N): ";
const std::string kAnotherEntry = "\nWould you like to make another entry to the same inkwick? (Y/N): ";
const std::string kViewOffer = "\nWould you like to view the same inkwick? (Y/N): ";
const std::string kViewHeading = "\n\t\tView Inkwick\n\n";
const std::string kNotAChoice = "\nNot an available choice. Try again.\n";
const std::string kSlash = "Error: You missed a slash.\n";
const std::string kNumber = "Error: You did not use a number\n";
const std::string kReEnterDate = "\nErrors were found. Would you like to re-enter the date? (Y/N): ";

std::string too_long(int characters) {
  return "\nThat answer is too long. Please use no more than " + std::to_string(characters) + " characters.\n";
}

std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

/// Where `needle` stands in `line`, counted in characters from 1: every byte
/// that does not continue a UTF-8 sequence begins a character. (Enough for
/// these lines, which hold no stray continuation bytes.)
std::size_t character_column(const std::string& line, char needle) {
  std::size_t column = 0;
  for (const char c : line) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++column;
    if (c == needle) return column;
  }
  return 0;
}

/// The header the program writes: only a first letter 'a' to 'z' is
/// upper-cased in the title.
std::string header(const std::string& name) { return ledger_header(name); }

/// Whether the program under test is the Windows build, run by Wine.
bool runs_windows_build() {
  const char* program = std::getenv("INKWICK_TEST_PROGRAM");
  return program != nullptr && *program != '\0';
}

class TextInAnyLanguage : public ProgramTest {
 protected:
  /// Creates the ledger `name` in C:\Program Files with one entry dated
  /// 08/21/06 of `description` and 4.50, views it and leaves.
  Transcript create_enter_and_view(const std::string& name, const std::string& description) {
    return run("1\n" + name + "\n\n\n\n08/21/06\n" + description + "\n4.50\n\nn\ny\nx\n");
  }

  /// That run's whole transcript, for an entry line `line`.
  static std::string expected_run(const std::string& name, const std::string& line) {
    const std::string address = "c:\\program files\\" + name + ".txt";
    return kStart + kNewLedger + kFolderPrompt + kSavedHere + address + "\n" + kAddressCorrect + kEntryOffer +
           kEntryHeading + kDatePrompt + kDescriptionPrompt + kAmountPrompt + "\n\tThis is your entry...\n\n" +
           line + "\n\n" + kEntryCorrect + kAnotherEntry + kViewOffer + kViewHeading + header(name) + line +
           "\n\n\n\n\tThe subtotal for this inkwick is $4.5\n\nFull Address:  " + address + "\n\n" + kMenu;
  }
};

TEST_F(TextInAnyLanguage, NamesAndDescriptionsKeepTheAmountColumn) {
  struct Case {
    std::string language;
    std::string name;
    std::string description;
    std::size_t fill;  // dots after the description: 40 less its characters
  };
  const std::vector<Case> cases = {
      {"plain ASCII", "groceries", "Cafe creme", 30},
      {"accented Latin", "Caf\xC3\xA9", "Caf\xC3\xA9 cr\xC3\xA8me", 30},
      {"Greek", "\xCF\x84\xCE\xB1\xCE\xBE\xCE\xAF\xCE\xB4\xCE\xB9", "\xCE\xBA\xCE\xB1\xCF\x86\xCE\xAD", 36},
      {"CJK", "\xE6\x97\x85\xE8\xA1\x8C", "\xE5\x92\x96\xE5\x95\xA1\xE5\x92\x8C\xE8\x9B\x8B\xE7\xB3\x95", 35},
      {"an emoji", "\xF0\x9F\x8D\xB0 cakes", "\xF0\x9F\x8D\xB0 and tea", 31},
      {"combining accent, its own character", "Cafe\xCC\x81", "Cafe\xCC\x81 cre\xCC\x80me", 28},
      // 39 characters in 78 bytes: the longest description, one dot of fill.
      {"39 two-byte characters", "\xC3\xA9t\xC3\xA9", repeated("\xC3\xA9", 39), 1},
  };
  for (const Case& c : cases) {
    const std::string line = "08/21/06" + std::string(16, '.') + c.description + std::string(c.fill, '.') + "$4.50";
    const Transcript t = create_enter_and_view(c.name, c.description);
    EXPECT_EQ(t.output, expected_run(c.name, line)) << c.language;
    EXPECT_EQ(t.exit_status, 0) << c.language;
    // The file is named with the text as typed, on both builds.
    EXPECT_EQ(file_bytes(on_c("Program Files/" + c.name + ".txt")), crlf(header(c.name) + line + "\n")) << c.language;
    EXPECT_EQ(recent_logs(), crlf("c:\\program files\\\n\t" + c.name + "\n")) << c.language;
    // Wide characters and combining marks count one each, so every "$" but
    // the combining case's stands where a plain description's does.
    if (!c.language.starts_with("combining")) {
      EXPECT_EQ(character_column(line, '$'), 65U) << c.language;
    }
    std::filesystem::remove(on_c("Program Files/" + c.name + ".txt"));
    std::filesystem::remove(on_c("Program Files/recentLogs.txt"));
  }
}

TEST_F(TextInAnyLanguage, BytesThatAreNotUtf8CountOneEach) {
  // "\xE9" and "\xE8" are é and è in a single-byte code page, as an older
  // ledger may hold them: each is one character, the line as long as plain
  // text, and the bytes go to the ledger unchanged.
  const std::string name = "caf\xE9";
  const std::string description = "Caf\xE9 cr\xE8me";
  const std::string line = "08/21/06" + std::string(16, '.') + description + std::string(30, '.') + "$4.50";
  const Transcript t = create_enter_and_view(name, description);
  EXPECT_EQ(t.output, expected_run(name, line));
  EXPECT_EQ(line.find('$'), 64U);
  if (!runs_windows_build()) {
    // On Windows the name is read in the system's code page, which is
    // Wine's own choice here; on Linux the file takes the bytes.
    EXPECT_EQ(file_bytes(on_c("Program Files/" + name + ".txt")), crlf(header(name) + line + "\n"));
  }
}

TEST_F(TextInAnyLanguage, AnAccentedAndAPlainEntryShareTheDollarColumn) {
  const Transcript t = run("1\n\n\n\n\n08/21/06\nCaf\xC3\xA9 cr\xC3\xA8me\n4.50\n\ny\n"
                           "08/21/06\nCafe creme\n4.50\n\nn\nn\nx\n");
  EXPECT_EQ(t.exit_status, 0);
  const std::string bytes = file_bytes(on_c("Program Files/Untitled.txt"));
  const std::string accented = "08/21/06................Caf\xC3\xA9 cr\xC3\xA8me..............................$4.50";
  const std::string plain = "08/21/06................Cafe creme..............................$4.50";
  EXPECT_EQ(bytes, crlf(header("Untitled") + accented + "\n" + plain + "\n"));
  EXPECT_EQ(character_column(accented, '$'), character_column(plain, '$'));
}

TEST_F(TextInAnyLanguage, LimitsCountCharactersNotBytes) {
  std::filesystem::create_directories(on_c("Program Files"));
  // "C:\" and this folder are 39 characters in 74 bytes.
  const std::string folder = "D" + repeated("\xC3\xA9", 35);
  std::filesystem::create_directories(on_c(folder));
  const std::string name29 = repeated("\xCE\xB1", 29);
  const std::string description39 = repeated("\xE6\x97\xA5", 39);  // 117 bytes
  const Transcript t = run("1\n" + name29 + "\xCE\xB1\n" + name29 + "\nC:\\" + folder + "\xC3\xA9\nC:\\" + folder +
                           "\n\n\n08/21/06\n" + description39 + "x\n" + description39 + "\n4.50\n\nn\nn\nx\n");
  const std::string address = "C:\\" + folder + "\\" + name29 + ".txt";
  const std::string line = "08/21/06" + std::string(16, '.') + description39 + ".$4.50";
  EXPECT_EQ(t.output, kStart + kNewLedger + too_long(29) + kNewLedger.substr(kNewLedger.find("\nWhat")) +
                          kFolderPrompt + too_long(39) + kFolderPrompt + kSavedHere + address + "\n" +
                          kAddressCorrect + kEntryOffer + kEntryHeading + kDatePrompt + kDescriptionPrompt +
                          too_long(39) + kDescriptionPrompt + kAmountPrompt + "\n\tThis is your entry...\n\n" +
                          line + "\n\n" + kEntryCorrect + kAnotherEntry + kViewOffer + kMenu);
  EXPECT_EQ(file_bytes(on_c(folder + "/" + name29 + ".txt")), crlf(header(name29) + line + "\n"));
}

TEST_F(TextInAnyLanguage, DatePositionsAreCharacters) {
  // "é8/21/06" is wrong in its first position only; a nine-character date
  // may end in an emoji, the ninth position being unchecked.
  const Transcript t = run("1\n\n\n\n\n\xC3\xA9" "8/21/06\nn\nGas\n4.50\n\ny\n"
                           "08/21/06\xF0\x9F\x98\x80\nGas\n4.50\n\nn\nn\nx\n");
  EXPECT_EQ(t.exit_status, 0);
  const std::string first = "\xC3\xA9" "8/21/06" + std::string(16, '.') + "Gas" + std::string(37, '.') + "$4.50";
  const std::string second =
      "08/21/06\xF0\x9F\x98\x80" + std::string(16, '.') + "Gas" + std::string(37, '.') + "$4.50";
  EXPECT_NE(t.output.find(kDatePrompt + kNumber + kReEnterDate + kDescriptionPrompt), std::string::npos);
  EXPECT_EQ(t.output.find(kSlash), std::string::npos);
  EXPECT_EQ(file_bytes(on_c("Program Files/Untitled.txt")), crlf(header("Untitled") + first + "\n" + second + "\n"));
}

TEST_F(TextInAnyLanguage, AKeyBeyondAsciiIsOneCharacterAtTheMenu) {
  // One answer, one message: the accent's second byte is not taken for the
  // key that is discarded, which would leave the line feed for a second one.
  const Transcript t = run("\xC3\xA9\n\xE6\x97\xA5\n5\n");
  EXPECT_EQ(t.output, kStart + kNotAChoice + kMenu + kNotAChoice + kMenu);
  EXPECT_EQ(t.exit_status, 0);
}

TEST_F(TextInAnyLanguage, ALedgerMovedFromAnotherHostIsFoundByItsName) {
  // Recorded and written with UTF-8 names, as either build writes them: the
  // entry goes into that file, after its header, and the view shows it.
  const std::string ledger = header("Caf\xC3\xA9") + "08/21/06" + std::string(16, '.') + "Th\xC3\xA9" +
                             std::string(37, '.') + "$4.50\n";
  write_file(on_c("D\xC3\xA9penses/Caf\xC3\xA9.txt"), crlf(ledger));
  write_file(on_c("Program Files/recentLogs.txt"), crlf("C:\\D\xC3\xA9penses\\\n\tCaf\xC3\xA9\n"));

  const Transcript t = run("2\n1\n08/22/06\n\xCE\xA4\xCF\x83\xCE\xAC\xCE\xB9\n1.25\n\nn\ny\nx\n");
  const std::string added = "08/22/06" + std::string(16, '.') + "\xCE\xA4\xCF\x83\xCE\xAC\xCE\xB9" +
                            std::string(36, '.') + "$1.25\n";
  EXPECT_EQ(file_bytes(on_c("D\xC3\xA9penses/Caf\xC3\xA9.txt")), crlf(ledger + added));
  EXPECT_NE(t.output.find(ledger + added + "\n\n\n\tThe subtotal for this inkwick is $5.75\n\nFull Address:  "
                                           "C:\\D\xC3\xA9penses\\Caf\xC3\xA9.txt\n"),
            std::string::npos);
  EXPECT_EQ(t.output.find("Error #"), std::string::npos);
}

TEST_F(TextInAnyLanguage, AddressesPastTwoHundredSixtyCharactersWork) {
  // A ledger recorded by hand in a folder deeper than the old path limit.
  std::string folder_path;
  std::string windows_folder = "C:\\";
  for (int i = 0; i < 6; ++i) {
    const std::string part = "Expenses " + std::to_string(i) + std::string(40, 'x');
    folder_path += part + "/";
    windows_folder += part + "\\";
  }
  const std::string ledger = "\t\t\tLong Inkwick\n\nDATE\t\t\tDESCRIPTION\t\t\t\tAMOUNT\n\n08/21/06" +
                             std::string(16, '.') + "Gas" + std::string(37, '.') + "$4.50\n";
  write_file(on_c(folder_path + "Long.txt"), crlf(ledger));
  write_file(on_c("Program Files/recentLogs.txt"), crlf(windows_folder + "\n\tLong\n"));
  ASSERT_GT(windows_folder.size(), 260U);

  const Transcript t = run("2\n1\n08/22/06\n\n\n\nn\ny\nx\n");
  const std::string added = "08/22/06" + std::string(16, '.') + "GAS" + std::string(37, '.') + "NA\n";
  EXPECT_EQ(file_bytes(on_c(folder_path + "Long.txt")), crlf(ledger + added));
  EXPECT_NE(t.output.find(ledger + added + "\n\n\n\tThe subtotal for this inkwick is $4.5\n\nFull Address:  " +
                          windows_folder + "Long.txt\n"),
            std::string::npos);
}

}  // namespace
}  // namespace inkwick::testing
