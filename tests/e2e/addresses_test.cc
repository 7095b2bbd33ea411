// Where a new ledger may go and how its address is read and shown: names no
// file can have on Windows, the recent-logs file's own address, folders that
// do not exist, the address rules both builds share, and host folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/harness.h"
#include "support/ledger_texts.h"

namespace inkwick::testing {
namespace {
namespace fs = std::filesystem;

const std::string kHeading = "\n\t\tNew Inkwick\n";

const std::string kForbiddenCharacter =
    "\n\n*** Alert *** Please do not use any of \\ / : * ? \" < > | or control characters in the name.\n\n";
const std::string kDeviceName =
    "\n\n*** Alert *** Please do not use CON, PRN, AUX, NUL, COM1 to COM9 or LPT1 to LPT9 as the name, "
    "with or without an extension.\n\n";
const std::string kRecentLogsItself =
    "\n\n*** Alert *** That address holds the list of your inkwicks. Please choose another name.\n\n";

const char* const kRecentLogs = "Program Files/recentLogs.txt";

std::string header_of(const std::string& title_name) { return ledger_header_bytes(title_name); }

/// The address as the program shows it after the questions, then the
/// confirmation question.
std::string saved_at(const std::string& full_address) { return kSavedHere + full_address + "\n" + kAddressCorrect; }

class Addresses : public ProgramTest {
 protected:
  /// Takes away what one case of a table made, so the next starts afresh.
  void clear_case() {
    for (const char* made : {kRecentLogs, "Program Files/Trip.txt", "Program Files/Untitled.txt", "Trip.txt"}) {
      fs::remove(on_c(made));
    }
    fs::remove_all(on_c("Ledgers"));
    fs::remove_all(on_c("ledgers "));
    fs::create_directories(on_c("Program Files"));
    fs::create_directories(on_c("Ledgers"));
  }
};

using LedgerNames = Addresses;

TEST_F(LedgerNames, NamesNoWindowsFileCanHaveAreRefusedAndAskedAgain) {
  struct Case {
    std::string typed;
    std::string alert;  ///< empty where the name is taken
  };
  const std::vector<Case> cases = {
      {"CON", kDeviceName},
      {"con.txt", kDeviceName},
      {"Lpt9", kDeviceName},
      {"com1.backup", kDeviceName},
      {"aux ", kDeviceName},
      {"Nul", kDeviceName},
      {"prn", kDeviceName},
      {"a\\b", kForbiddenCharacter},
      {"a/b", kForbiddenCharacter},
      {"a:b", kForbiddenCharacter},
      {"a*b", kForbiddenCharacter},
      {"why?", kForbiddenCharacter},
      {"\"quoted\"", kForbiddenCharacter},
      {"<b>", kForbiddenCharacter},
      {"a|b", kForbiddenCharacter},
      {"bell\a", kForbiddenCharacter},
      {"con.", kDeviceName},
      {"console", ""},
      {"com0", ""},
      {"LPT10", ""},
      {"nul1", ""},
      {".trip", ""},
      {"trip.2006", ""},
      {" trip", ""},
      // ".txt" follows the name, so a dot or a blank at its end stays.
      {"trip.", ""},
      {"trip ", ""},
      {"trip . .", ""},
      {" ", ""},
      {".", ""},
  };
  for (const Case& c : cases) {
    clear_case();
    if (c.alert.empty()) {
      const Transcript t = run("1\n" + c.typed + "\n\n\nn\nx\n");
      EXPECT_EQ(t.output, kStart + kHeading + kNamePrompt + kFolderPrompt +
                              saved_at("c:\\program files\\" + c.typed + ".txt") + kEntryOffer + kMenu)
          << c.typed;
      EXPECT_EQ(recent_logs(), crlf("c:\\program files\\\n\t" + c.typed + "\n")) << c.typed;
      EXPECT_TRUE(fs::is_regular_file(on_c("Program Files/" + c.typed + ".txt"))) << c.typed;
      fs::remove(on_c("Program Files/" + c.typed + ".txt"));
      continue;
    }
    const Transcript t = run("1\n" + c.typed + "\nTrip\n\n\nn\nx\n");
    EXPECT_EQ(t.output, kStart + kHeading + kNamePrompt + c.alert + kNamePrompt + kFolderPrompt +
                            saved_at("c:\\program files\\Trip.txt") + kEntryOffer + kMenu)
        << c.typed;
    EXPECT_EQ(recent_logs(), crlf("c:\\program files\\\n\tTrip\n")) << c.typed;
    EXPECT_EQ(file_bytes(on_c("Program Files/Trip.txt")), header_of("Trip")) << c.typed;
  }
}

using RecentLogsAddress = Addresses;

TEST_F(RecentLogsAddress, ANameThatWouldMakeTheLedgerTheRecentLogsFileIsAskedAgainBeforeAnythingIsWritten) {
  struct Case {
    std::string name;
    std::string folder;
    std::string shown_folder;  ///< after the backslash rule
  };
  const std::vector<Case> cases = {
      {"recentLogs", "", "c:\\program files\\"},
      {"RECENTLOGS", "C:\\Program Files", "C:\\Program Files\\"},
      {"recentlogs", "c:\\PROGRAM FILES\\", "c:\\PROGRAM FILES\\"},
      {"recentLogs", "c:/program files/", "c:/program files/\\"},
      {"recentLogs", "c:\\nowhere\\..\\program files", "c:\\nowhere\\..\\program files\\"},
      {"recentLogs", "c:\\program files.\\", "c:\\program files.\\"},
      {"recentLogs", "\\Program Files", "\\Program Files\\"},
      {"RecentLogs", "C:Program Files", "C:Program Files\\"},
  };
  const std::string earlier_record = crlf("C:\\Ledgers\\\n\tOld\n");
  for (const Case& c : cases) {
    clear_case();
    write_file(on_c(kRecentLogs), earlier_record);
    const Transcript t = run("1\n" + c.name + "\n" + c.folder + "\nTrip\n\nn\nx\n");
    EXPECT_EQ(t.output, kStart + kHeading + kNamePrompt + kFolderPrompt + kRecentLogsItself + kNamePrompt +
                            saved_at(c.shown_folder + "Trip.txt") + kEntryOffer + kMenu)
        << c.folder;
    EXPECT_EQ(recent_logs(), earlier_record + crlf(c.shown_folder + "\n\tTrip\n")) << c.folder;
    EXPECT_EQ(file_bytes(on_c("Program Files/Trip.txt")), header_of("Trip")) << c.folder;
  }
}

TEST_F(RecentLogsAddress, IsRefusedAlsoBeforeTheRecentLogsFileExists) {
  clear_case();
  const Transcript t = run("1\nrecentlogs\n\nrecentLogs\n\n\nn\nx\n");
  EXPECT_EQ(t.output, kStart + kHeading + kNamePrompt + kFolderPrompt + kRecentLogsItself + kNamePrompt +
                          kRecentLogsItself + kNamePrompt + saved_at("c:\\program files\\Untitled.txt") +
                          kEntryOffer + kMenu);
  EXPECT_EQ(recent_logs(), crlf("c:\\program files\\\n\tUntitled\n"));
}

using RecentLogsAddressOnPosix = Addresses;

TEST_F(RecentLogsAddressOnPosix, ThroughTheHostPathOfTheDrivesFolderToo) {
  // The program runs in the test's folder, which holds the drives folder.
  for (const std::string folder :
       {"drives/c/Program Files", "drives\\C\\program files\\", "drives/c/x/../Program Files"}) {
    clear_case();
    const std::string shown_folder = folder + (folder.ends_with('\\') ? "" : "\\");
    const Transcript t = run("1\nrecentLogs\n" + folder + "\nTrip\n\nn\nx\n");
    EXPECT_EQ(t.output, kStart + kHeading + kNamePrompt + kFolderPrompt + kRecentLogsItself + kNamePrompt +
                            saved_at(shown_folder + "Trip.txt") + kEntryOffer + kMenu)
        << folder;
    EXPECT_EQ(recent_logs(), crlf(shown_folder + "\n\tTrip\n")) << folder;
    EXPECT_EQ(file_bytes(on_c("Program Files/Trip.txt")), header_of("Trip")) << folder;
  }
}

using MissingFolder = Addresses;

TEST_F(MissingFolder, EndsWithError2AndLeavesTheRecentLogsFileAsItWas) {
  clear_case();
  write_file(on_c(kRecentLogs), crlf("C:\\Ledgers\\\n\tOld\n"));
  const Transcript t = run("1\nTrip\nc:\\ledgers\\2006\n\n\nx\n");
  EXPECT_EQ(t.output, kStart + kHeading + kNamePrompt + kFolderPrompt + saved_at("c:\\ledgers\\2006\\Trip.txt") +
                          kError2);
  EXPECT_EQ(t.exit_status, 0);
  EXPECT_EQ(recent_logs(), crlf("C:\\Ledgers\\\n\tOld\n"));
  EXPECT_FALSE(fs::exists(on_c("Ledgers/2006")));
}

// Both builds read an address the way Windows does, so that a recent-logs
// file written by one opens on the other. An address without a drive, or
// with a drive but no root, starts at the root of its drive (C: without one).
using AddressRules = Addresses;

TEST_F(AddressRules, BothBuildsFindTheSameFolderOrNone) {
  struct Case {
    std::string folder;
    std::string shown_folder;
    std::string ledger_on_c;  ///< empty where no such folder exists
  };
  const std::vector<Case> cases = {
      {"\\Ledgers", "\\Ledgers\\", "Ledgers/Trip.txt"},
      {"C:Ledgers", "C:Ledgers\\", "Ledgers/Trip.txt"},
      {"c:ledgers\\.\\", "c:ledgers\\.\\", "Ledgers/Trip.txt"},
      {"c:", "c:\\", "Trip.txt"},
      {"\\", "\\", "Trip.txt"},
      {"c:\\ledgers.", "c:\\ledgers.\\", "Ledgers/Trip.txt"},
      {"c:\\LEDGERS\\", "c:\\LEDGERS\\", "Ledgers/Trip.txt"},
      {"c:\\ledgers \\", "c:\\ledgers \\", ""},
      {"c:\\ledgers..\\", "c:\\ledgers..\\", ""},
      {"c:\\ledgers. \\", "c:\\ledgers. \\", ""},
  };
  for (const Case& c : cases) {
    clear_case();
    const Transcript t = run("1\nTrip\n" + c.folder + "\n\nn\nx\n");
    const std::string asked = kStart + kHeading + kNamePrompt + kFolderPrompt + saved_at(c.shown_folder + "Trip.txt");
    if (c.ledger_on_c.empty()) {
      EXPECT_EQ(t.output, asked + kError2) << c.folder;
      EXPECT_FALSE(fs::exists(on_c(kRecentLogs))) << c.folder;
      EXPECT_FALSE(fs::exists(on_c("ledgers "))) << c.folder;
      continue;
    }
    EXPECT_EQ(t.output, asked + kEntryOffer + kMenu) << c.folder;
    EXPECT_EQ(file_bytes(on_c(c.ledger_on_c)), header_of("Trip")) << c.folder;
    EXPECT_EQ(recent_logs(), crlf(c.shown_folder + "\n\tTrip\n")) << c.folder;
  }
}

// A folder of the host is written the host's way; the record keeps the
// address as typed, so that it reads back the same.
using HostFolderOnPosix = Addresses;

TEST_F(HostFolderOnPosix, ItsAddressIsShownWithSlashesWhereverTheProgramShowsIt) {
  const std::string folder = (temp_ / "L").string();
  if (folder.size() > 38) GTEST_SKIP() << "the temporary folder's address is too long to type: " << folder;
  fs::create_directories(folder);
  const std::string shown = folder + "/Trip.txt";

  // A folder typed with its own final '/' is the same folder: no second
  // separator is shown, while the record keeps the '\\' that ends a folder line.
  for (const std::string& typed : {folder, folder + "/"}) {
    fs::remove(on_c(kRecentLogs));
    fs::remove(shown);
    const Transcript created = run("1\nTrip\n" + typed + "\n\nn\nx\n");
    EXPECT_EQ(created.output,
              kStart + kHeading + kNamePrompt + kFolderPrompt + saved_at(shown) + kEntryOffer + kMenu);
    EXPECT_EQ(recent_logs(), crlf(typed + "\\\n\tTrip\n"));
    EXPECT_EQ(file_bytes(shown), header_of("Trip"));

    const Transcript viewed = run("3\n1\nx\n");
    EXPECT_EQ(viewed.output, kStart + "\n\t\tView Inkwick\n\n\t(1.)  Trip\n" +
                                 "\nWhich inkwick would you like to view?\nPlease enter the number of the entry above: " +
                                 "\t\t\tTrip Inkwick\n\nDATE\t\t\tDESCRIPTION\t\t\t\tAMOUNT\n\n" + "\n\n" +
                                 "\n\tThe subtotal for this inkwick is $0\n\n" + "Full Address:  " + shown + "\n\n" +
                                 kMenu);

    const Transcript picked = run("2\n1\n");
    EXPECT_EQ(picked.output, kStart + "\n\t\tNew Entry\n\n\t(1.)  Trip\n" +
                                 "\nPlease enter the number of an above entry.\n" +
                                 "Which inkwick would you like to write to?: " + "\nFull Address: " + shown + "\n" +
                                 "\nEnter date (ex. MM/DD/YY): ");

    const Transcript listed = run_with_arguments({"list"});
    EXPECT_EQ(listed.output, "1\tTrip\t" + shown + "\n") << typed;
    const Transcript by_address = run_with_arguments({"view", shown});
    EXPECT_EQ(by_address.exit_status, 0) << by_address.errors;
    EXPECT_TRUE(by_address.output.ends_with("Full Address:  " + shown + "\n\n")) << by_address.output;
  }
}

// A network address in a message is written as the user writes one,
// "\\server\share\...", whatever form the host's own name for it takes.
using NetworkAddressOnWindows = Addresses;

TEST_F(NetworkAddressOnWindows, IsNamedInMessagesAsTheUserWritesIt) {
  if (!runs_foreign_program()) GTEST_SKIP() << "only for the Windows build";
  write_file(on_c("Program Files/recentLogs.txt"), crlf("//server/share/\n\tA\n"));
  const Transcript t = run("3\n1\n\nx\n");
  EXPECT_NE(t.errors.find("inkwick: cannot read //server/share/A.txt (\\\\server\\share\\A.txt): "),
            std::string::npos)
      << t.errors;
  EXPECT_EQ(t.errors.find("UNC"), std::string::npos) << t.errors;
}

}  // namespace
}  // namespace inkwick::testing
