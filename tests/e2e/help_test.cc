// Help as a user meets it from the main menu: the program-information page,
// the help topics menu, every page with its pauses, and the ways back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/harness.h"

namespace inkwick::testing {
namespace {

const std::string kInformationTop = "\n\t\t\tProgram Information\n\n\t\t\tVersion 1.1 2006\n";
const std::string kTopicsMenu =
    "\n\t\tHelp Topics\n\n"
    "\t(1.) General information on this program\n"
    "\t(2.) Starting a new inkwick\n"
    "\t(3.) Making a new entry to an existing inkwick\n"
    "\t(4.) Viewing an inkwick\n"
    "\t(5.) Printing your inkwick and finding out its Full Address\n"
    "\t(6.) In case of EMERGENCY\n"
    "\t(7.) Uninstalling this program\n"
    "\t(8.) Exit to main menu (default)\n"
    "Enter the number of your choice: ";
const std::string kNotAChoice = "\nNot an available choice. Please enter a number.\n";
const std::string kClosingPause = "\nPress enter to go back to the help topics menu.\n";
const std::string kMorePause = "\nPress 'Enter' for more: ";
const std::vector<std::string> kHeadings = {
    "\n\n\t\tGeneral Information on the Program\n\n", "\n\n\t\tStarting a New Inkwick\n\n",
    "\n\n\t\tMaking a New Entry\n\n",                  "\n\n\t\tViewing an Inkwick\n\n",
    "\n\n\t\tPrinting an Inkwick\n\n",                 "\n\n\t\tIn Case of EMERGENCY\n\n",
    "\n\n\t\tUninstalling This Program\n\n",
};

/// Keys that open page `number` and answer each of its pauses with Enter.
std::string visit_page(int number) { return std::to_string(number) + "\n" + (number == 5 ? "\n\n" : "\n"); }

/// Input that visits every page in turn and leaves help, and the program.
std::string visit_every_page() {
  std::string keys = "4\n";
  for (int page = 1; page <= 7; ++page) keys += visit_page(page);
  return keys + "8\nx\n";
}

/// How many times `part` occurs in `text`.
std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

class Help : public ProgramTest {
 protected:
  /// Everything the program prints from its start to the first help topics
  /// prompt: banner, main menu, program-information page, help topics menu.
  /// Input ends at that prompt, which ends the program cleanly.
  std::string into_help() {
    const Transcript t = run("4\n");
    EXPECT_FALSE(t.timed_out);
    EXPECT_EQ(t.exit_status, 0);
    EXPECT_TRUE(t.output.starts_with(kStart + kInformationTop)) << t.output;
    EXPECT_TRUE(t.output.ends_with(kTopicsMenu)) << t.output;
    // After its first two lines the page has its credit and contact lines,
    // indented like the version line.
    const std::size_t from = kStart.size() + kInformationTop.size();
    const std::string rest = t.output.substr(from, t.output.size() - from - kTopicsMenu.size());
    EXPECT_EQ(count_of(rest, "\n"), 2U) << rest;
    EXPECT_TRUE(rest.starts_with("\t\t\t") && rest.find("\n\t\t\t") == rest.find('\n')) << rest;
    return t.output;
  }
};

TEST_F(Help, EveryHelpKeyOfTheMainMenuEntersHelp) {
  const std::string entered = into_help();
  for (const char* key : {"p", "P", "4"}) {
    const Transcript t = run(std::string(key) + "\n8\nx\n");
    EXPECT_EQ(t.output, entered + kMenu) << key;
    EXPECT_EQ(t.exit_status, 0) << key;
  }
}

TEST_F(Help, EnterAloneAndEightLeaveForTheMainMenu) {
  const std::string entered = into_help();
  for (const char* keys : {"4\n\nx\n", "4\n8\nx\n", "4\n8"}) {
    const Transcript t = run(keys);
    EXPECT_EQ(t.output, entered + kMenu) << keys;
    EXPECT_EQ(t.exit_status, 0) << keys;
  }
}

TEST_F(Help, AnythingButADigitOneToEightIsRefusedAndTheMenuShownAgain) {
  const std::string entered = into_help();
  // 'x' would end the program at the main menu and 'p' would enter help: at
  // the help topics menu letters are taken as typed and choose nothing.
  for (const std::string key : {"9", "0", "a", "x", "X", "p", "P", " ", "\t", "-", "\xe9"}) {
    const Transcript t = run("4\n" + key + "\n8\nx\n");
    EXPECT_EQ(t.output, entered + kNotAChoice + kTopicsMenu + kMenu) << "[" << key << "]";
    EXPECT_EQ(t.exit_status, 0);
  }
}

TEST_F(Help, EveryPageEndsWithItsClosingPauseAndLeadsBackToTheTopicsMenu) {
  const std::string entered = into_help();
  const Transcript t = run(visit_every_page());
  ASSERT_TRUE(t.output.starts_with(entered)) << t.output;
  ASSERT_TRUE(t.output.ends_with(kTopicsMenu + kMenu)) << t.output;
  EXPECT_EQ(count_of(t.output, "Program Information"), 1U) << "shown again between pages";

  std::size_t at = entered.size();
  for (int page = 1; page <= 7; ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    const std::string& heading = kHeadings[static_cast<std::size_t>(page - 1)];
    ASSERT_EQ(t.output.compare(at, heading.size(), heading), 0);
    const std::size_t end = t.output.find(kClosingPause + kTopicsMenu, at);
    ASSERT_NE(end, std::string::npos);
    const std::string body = t.output.substr(at + heading.size(), end - at - heading.size());
    EXPECT_TRUE(body.starts_with("-- ")) << body;
    EXPECT_EQ(count_of(body, kMorePause), page == 5 ? 1U : 0U);
    EXPECT_EQ(count_of(body, "Press enter"), 0U);
    at = end + kClosingPause.size() + kTopicsMenu.size();
  }
  EXPECT_EQ(at, t.output.size() - kMenu.size());
  EXPECT_EQ(t.exit_status, 0);
}

TEST_F(Help, OfTwoKeysTheFirstChoosesAndTheLeftoverLineFeedEndsTheClosingPause) {
  const Transcript typed_one_at_a_time = run("4\n1\n\n8\nx\n");
  const Transcript typed_together = run("4\n12\n8\nx\n");
  EXPECT_TRUE(typed_together.output.starts_with(into_help() + kHeadings[0]));
  EXPECT_EQ(typed_together.output, typed_one_at_a_time.output);
  EXPECT_TRUE(typed_together.output.ends_with(kClosingPause + kTopicsMenu + kMenu));
  EXPECT_EQ(typed_together.exit_status, 0);
}

TEST_F(Help, PageFiveWaitsTwiceAndEndOfInputAtAPauseEndsCleanly) {
  struct Case {
    std::string keys;
    std::string waits_at;
  };
  for (const Case& c : {Case{"4\n5\n", kMorePause}, Case{"4\n5\n\n", kClosingPause},
                        Case{"4\n5\n\n\n", kTopicsMenu}, Case{"4\n3\n", kClosingPause}}) {
    const Transcript t = run(c.keys);
    EXPECT_FALSE(t.timed_out) << c.keys;
    EXPECT_EQ(t.exit_status, 0) << c.keys;
    EXPECT_TRUE(t.output.ends_with(c.waits_at)) << c.keys << t.output;
  }
}

TEST_F(Help, HelpCanBeEnteredAgainAndShowsTheProgramInformationAgain) {
  const Transcript t = run("4\n8\np\n\nx\n");
  const std::string entered = into_help();
  EXPECT_EQ(t.output, entered + kMenu + entered.substr(kStart.size()) + kMenu);
}

// Page 3 shows how to answer the date question; its example must be an
// answer that the question takes as meant: month, day and year, in that
// order, with no error.
TEST_F(Help, TheExampleDateOfPageThreeIsAMonthDayYearDateThatTheDateQuestionTakes) {
  const Transcript page = run("4\n3\n\n8\nx\n");
  const std::string before = "(example: ";
  const std::size_t at = page.output.find(before);
  ASSERT_NE(at, std::string::npos) << page.output;
  const std::string date = page.output.substr(at + before.size(), 8);
  ASSERT_EQ(page.output.compare(at + before.size() + date.size(), 1, ")"), 0) << page.output;
  const int month = std::stoi(date.substr(0, 2));
  const int day = std::stoi(date.substr(3, 2));
  EXPECT_TRUE(month >= 1 && month <= 12) << date;
  EXPECT_TRUE(day >= 1 && day <= 31) << date;

  // A new Untitled ledger, one entry dated by the example, nothing more.
  const Transcript entry = run("1\n\n\n\n\n" + date + "\nBus\n2.50\n\nn\nn\nx\n");
  EXPECT_EQ(entry.output.find("Error"), std::string::npos) << entry.output;
  EXPECT_NE(entry.output.find("\n" + date + std::string(16, '.') + "Bus"), std::string::npos) << entry.output;
  EXPECT_EQ(entry.exit_status, 0);
}

// On POSIX hosts the pages that send the user to a file on drive C say where
// that drive is: inside the drives folder.
using HelpOnPosix = ProgramTest;

TEST_F(HelpOnPosix, PrintingAndUninstallingSayWhereDriveCIs) {
  const Transcript t = run(visit_every_page());
  const std::string uninstalling = t.output.substr(t.output.find(kHeadings[6]));
  std::string printing = t.output.substr(t.output.find(kHeadings[4]));
  printing = printing.substr(0, printing.find(kHeadings[5]));
  for (const std::string& page : {printing, uninstalling}) {
    EXPECT_NE(page.find("<drives>/c"), std::string::npos) << page;
    EXPECT_NE(page.find("$INKWICK_DRIVES"), std::string::npos) << page;
    EXPECT_NE(page.find("~/.local/share/inkwick/drives"), std::string::npos) << page;
  }
  EXPECT_EQ(count_of(t.output, "<drives>/c"), 2U);
}

// The uninstalling page ends with how to remove the package, and says the
// ledgers stay: removing the program must not read as removing them.
TEST_F(HelpOnPosix, UninstallingTellsHowToRemoveThePackageAndThatTheLedgersStay) {
  const Transcript t = run(visit_every_page());
  const std::size_t page = t.output.find(kHeadings[6]);
  ASSERT_NE(page, std::string::npos);
  const std::string uninstalling = t.output.substr(page, t.output.find(kClosingPause, page) - page);
  const std::size_t removal = uninstalling.find("\n-- If Inkwick was installed from its Debian package");
  ASSERT_NE(removal, std::string::npos) << uninstalling;
  EXPECT_GT(removal, uninstalling.find("<drives>/c"));
  // The point as one line: its continuation lines joined up again.
  std::string point = uninstalling.substr(removal + 1);
  for (std::size_t at = point.find("\n   "); at != std::string::npos; at = point.find("\n   ", at)) {
    point.replace(at, 4, " ");
  }
  EXPECT_NE(point.find("remove it with 'sudo apt remove inkwick' (or 'sudo dpkg -r inkwick')"), std::string::npos)
      << point;
  EXPECT_NE(point.find("your ledgers and the recent-logs file stay in the drives folder"), std::string::npos) << point;
  EXPECT_EQ(count_of(t.output, "Debian package"), 1U);
}

// On Windows the page on finding a full address says where a file under
// C:\Program Files is really kept for a standard account; every other page
// stays as it is.
using HelpOnWindows = ProgramTest;

TEST_F(HelpOnWindows, PrintingSaysWhereAStandardAccountsFilesAreKept) {
  if (!runs_foreign_program()) GTEST_SKIP() << "only for the Windows build";
  const Transcript t = run(visit_every_page());
  std::string printing = t.output.substr(t.output.find(kHeadings[4]));
  printing = printing.substr(0, printing.find(kClosingPause));
  const std::size_t note = printing.find("\n-- A standard account may not write to C:\\Program Files.");
  ASSERT_NE(note, std::string::npos) << printing;
  EXPECT_GT(note, printing.find("   \t8. Your inkwick should now open."));
  EXPECT_LT(note, printing.find(" \tNOTE: "));
  // The point as one line: its continuation lines joined up again.
  std::string point = printing.substr(note + 1, printing.find("\n\n", note + 1) - note - 1);
  for (std::size_t at = point.find("\n   "); at != std::string::npos; at = point.find("\n   ", at)) {
    point.replace(at, 4, " ");
  }
  EXPECT_NE(point.find("\\AppData\\Local\\VirtualStore\\Program Files; the program still shows the address"),
            std::string::npos)
      << point;
  EXPECT_EQ(count_of(t.output, "VirtualStore"), 1U);
}

}  // namespace
}  // namespace inkwick::testing
