/*
 * Holds the texts of the help pages and prints the one asked for. show_page picks a page function
 * by its digit, the function says its heading and body, and show_page then adds the closing pause
 * they share. Pages that send the user to files also add points from the host's notes, laid out by
 * as_point to match the fixed texts and left out when the host has nothing to say. Nothing is kept
 * between calls; a page depends only on its digit and those notes.
 */
#include "help/help_pages.h"

#include <string>
#include <string_view>

#include "help/point_layout.h"
#include "platform/host_notes.h"

namespace inkwick::help {
namespace {

using shell::Dialogue;

// The tests hold their own copies of both pause texts and of the headings, so a change of wording
// has to be made there too.
constexpr std::string_view kClosingPause = "\nPress enter to go back to the help topics menu.\n";
constexpr std::string_view kMorePause = "\nPress 'Enter' for more: ";

// Page 1.
constexpr std::string_view kGeneralHeading = "\n\n\t\tGeneral Information on the Program\n\n";
// The bodies share one layout, which the tests check line by line: a point begins with "-- " and
// goes on after three blanks, its items begin with three blanks and a tab, and an empty line parts
// two points. Lines are broken by hand here and may take at most 79 columns, a tab reaching to the
// next multiple of eight.
constexpr std::string_view kGeneralBody =
    "-- Inkwick helps you keep track of your expenses.\n"
    "\n"
    "-- With Inkwick you can:\n"
    "   \tmake a new inkwick, a ledger that holds your expenses;\n"
    "   \tadd a new entry to an existing inkwick;\n"
    "   \tview an existing inkwick with its total expense amount.\n"
    "\n"
    "-- If the program ever won't respond or is in an 'infinite loop', press\n"
    "   Ctrl + Pause|Break: hold down Ctrl, then press Pause|Break, the key\n"
    "   beside the Num Lock light at the top right of the keyboard.\n"
    "\n"
    "-- With 'yes or no' questions (Y/N), pressing only Enter means yes.\n"
    "\n"
    "-- Before you can make a new entry, you must make an inkwick, so that\n"
    "   there is something to write the entry to.\n"
    "\n"
    "-- Thank you for downloading Inkwick. We hope you find it useful.\n"
    "\n"
    "-- Questions or comments are welcome: read the README that comes with\n"
    "   Inkwick, or write to us on the Inkwick project's issue tracker.\n";

// Page 2.
constexpr std::string_view kStartingHeading = "\n\n\t\tStarting a New Inkwick\n\n";
// A step's number stands at column 8, where the tab after three blanks leads, and its text at
// column 11. The further lines of a step add three blanks after the tab to reach that same column.
// Steps count up from 1 without gaps.
constexpr std::string_view kStartingBody =
    "-- To start a new inkwick, follow these steps:\n"
    "   \t1. Go to the main menu and enter '1' at the prompt.\n"
    "   \t2. Enter the name of your inkwick when asked. Do not add 'inkwick'\n"
    "   \t   at the end of the name.\n"
    "   \t3. Enter the address of the folder where the inkwick is to be saved.\n"
    "   \t   Pressing only Enter makes the address 'c:\\program files'.\n"
    "   \t4. Check whether the full address of your new inkwick is correct.\n";

// Page 3.
constexpr std::string_view kEntryHeading = "\n\n\t\tMaking a New Entry\n\n";
constexpr std::string_view kEntryBody =
    "-- To make a new entry to an existing inkwick, follow these steps:\n"
    "   \t1. Go to the main menu and enter '2' at the prompt.\n"
    "   \t2. Enter the number of the inkwick to write the entry to.\n"
    "   \t3. Enter the date of the expense (example: 11/25/99). Pressing\n"
    "   \t   only Enter makes the date 'NA'.\n"
    "   \t4. Enter a description of the expense in less than 40 characters.\n"
    "   \t   Pressing only Enter makes the description 'GAS'.\n"
    "   \t5. Enter the amount. Go ahead and make a mistake: the program\n"
    "   \t   checks every amount and tells you what is wrong.\n"
    "   \t6. Check whether the new entry is correct.\n";

// Page 4.
constexpr std::string_view kViewingHeading = "\n\n\t\tViewing an Inkwick\n\n";
constexpr std::string_view kViewingBody =
    "-- You can view an inkwick only after you have made one.\n"
    "\n"
    "-- To view an inkwick with its subtotal:\n"
    "   \t1. Go to the main menu and enter '3' at the prompt.\n"
    "   \t2. Enter the number of the inkwick you want to view.\n";

// Page 5, which stops for a key between its steps 5 and 6.
constexpr std::string_view kPrintingHeading = "\n\n\t\tPrinting an Inkwick\n\n";
// Ends with step 5 complete, line feed included, because the pause comes next. Steps moved across
// the pause must keep their numbers in order over both texts.
constexpr std::string_view kPrintingToStep5 =
    "-- To print an inkwick, open its file with Notepad or another text\n"
    "   editor.\n"
    "\n"
    "-- Steps to print:\n"
    "   \t1. Find out the full address of your inkwick: view it (see\n"
    "   \t   \"Viewing an inkwick\" in the help topics menu) and look for\n"
    "   \t   'Full Address:'.\n"
    "   \t2. Write down or copy the full address.\n"
    "   \t3. Open any folder on your computer.\n"
    "   \t4. Find the Address bar toward the top of the screen. It starts\n"
    "   \t   with the word 'Address', followed by a long, narrow white\n"
    "   \t   space that holds an address. If you cannot find it, click the\n"
    "   \t   'View' menu, then the 'toolbars' choice, and on the slide-out\n"
    "   \t   menu check-mark the 'Address bar' choice. The Address bar\n"
    "   \t   then shows as described.\n"
    "   \t5. Highlight the address already in the Address bar by clicking\n"
    "   \t   on it.\n";
// The leading line feed sets step 6 apart from the pause prompt. These steps still belong to the
// point begun before the pause, so no "-- " opens them.
constexpr std::string_view kPrintingFromStep6 =
    "\n"
    "   \t6. Type or paste the full address of your inkwick into the\n"
    "   \t   Address bar.\n"
    "   \t7. Then press 'Enter'.\n"
    "   \t8. Your inkwick should now open. To print it, click the 'File'\n"
    "   \t   menu and then 'Print'.\n";
// Kept apart from the steps so that the host's points can be said between them. The leading line
// feed makes the empty line before the note, whether or not such a point came first. The two
// markers here differ from "-- ", and the tests accept them on page 5 only.
constexpr std::string_view kPrintingNoteAndWarning =
    "\n"
    " \tNOTE: Before printing, you may want to add the total at the bottom of\n"
    "   your inkwick. To find the total, view the inkwick from the main menu;\n"
    "   then type it in at the bottom of the file.\n"
    "\n"
    "\t!!!!! DO NOT SAVE THE CHANGES TO YOUR INKWICK WHEN YOU CLOSE IT:\n"
    "   THAT COULD SPOIL THE TOTAL IN FUTURE VIEWINGS.\n";

// Page 6.
constexpr std::string_view kEmergencyHeading = "\n\n\t\tIn Case of EMERGENCY\n\n";
constexpr std::string_view kEmergencyBody =
    "-- If the program freezes or won't respond, press and hold Ctrl, then\n"
    "   press Pause|Break (by the Num Lock light at the top right of the\n"
    "   keyboard).\n"
    "\n"
    "-- If that doesn't work, close the window: click the box with an 'X' in\n"
    "   it at the top right corner of the window.\n"
    "\n"
    "-- If both fail, press and hold Ctrl, then Alt, then press Delete.\n"
    "   \tOn Windows XP, select 'Inkwick' on the tasks tab of the window\n"
    "   \t   that pops up, and click 'End Task'.\n"
    "   \tOn Windows Me or earlier, select 'Inkwick' in the window that\n"
    "   \t   pops up, and click 'End Task'.\n"
    "   \tIf nothing happens, press Ctrl + Alt + Delete again to restart\n"
    "   \t   the computer, and be patient while it restarts.\n"
    "\n"
    "-- If all else fails, press and hold the computer's power button (|)\n"
    "   for several seconds, until the computer turns off.\n";

// Page 7.
constexpr std::string_view kUninstallingHeading = "\n\n\t\tUninstalling This Program\n\n";
constexpr std::string_view kUninstallingBody =
    "-- To uninstall this program and all of its components, follow these\n"
    "   steps:\n"
    "   \t1. Open any folder.\n"
    "   \t2. Type 'c:\\program files' in the address bar, and press 'Enter'.\n"
    "   \t3. Find the file 'recentLogs'.\n"
    "   \t4. Single-click the file to select it.\n"
    "   \t5. Press 'Delete', or right-click the file and click 'Delete'.\n"
    "   \t6. Find this program, Inkwick, and single-click it to select it.\n"
    "   \t7. Press 'Delete', or right-click the program and click 'Delete'.\n";

/// A point telling where C:\ is, for the pages that send the user to find a
/// file there; nothing where C:\ is the computer's own drive.
void where_drive_c_lives(Dialogue& dialogue) {
  const std::string_view note = platform::where_drive_c_lives();
  if (note.empty()) return;
  // The text said before ends its last line, so this line feed alone makes the empty line that
  // parts the points. It comes after the check for an empty note, or a page without the note would
  // show a stray empty line.
  dialogue.say("\n");
  // as_point adds the "-- ", the line breaks and the final line feed, so the note should be plain
  // words parted by blanks. It splits at blanks only: a line feed inside the note would be counted
  // as part of a word.
  dialogue.say(as_point(note));
}

/// A point telling where the file of a full address under C:\Program Files
/// is really kept when the user's account may not write there; nothing
/// where every account writes there.
void where_program_files_is_kept(Dialogue& dialogue) {
  const std::string note = platform::where_program_files_is_kept();
  if (note.empty()) return;
  dialogue.say("\n");
  dialogue.say(as_point(note));
}

/// A point telling how to remove the program where the host installs it
/// otherwise; nothing where the page's steps say it all.
void how_to_remove_the_program(Dialogue& dialogue) {
  const std::string_view note = platform::how_to_remove_the_program();
  if (note.empty()) return;
  dialogue.say("\n");
  // Laid out like the other host notes, so it follows them as one more point.
  dialogue.say(as_point(note));
}

void general_information(Dialogue& dialogue) {
  dialogue.say(kGeneralHeading);
  dialogue.say(kGeneralBody);
}

void starting_a_new_inkwick(Dialogue& dialogue) {
  dialogue.say(kStartingHeading);
  dialogue.say(kStartingBody);
}

void making_a_new_entry(Dialogue& dialogue) {
  dialogue.say(kEntryHeading);
  dialogue.say(kEntryBody);
}

void viewing_an_inkwick(Dialogue& dialogue) {
  dialogue.say(kViewingHeading);
  dialogue.say(kViewingBody);
}

void printing_an_inkwick(Dialogue& dialogue) {
  dialogue.say(kPrintingHeading);
  dialogue.say(kPrintingToStep5);
  // Waits here so that the first five steps can be read before the rest is printed. This pause is
  // extra to the closing one, so page 5 takes two answers where the others take one.
  dialogue.pause(kMorePause);
  dialogue.say(kPrintingFromStep6);
  // Both notes bear on finding the file by its full address, so they follow the steps that use it.
  // Either may print nothing; the texts around them join properly in each case.
  where_program_files_is_kept(dialogue);
  where_drive_c_lives(dialogue);
  dialogue.say(kPrintingNoteAndWarning);
}

void in_case_of_emergency(Dialogue& dialogue) {
  dialogue.say(kEmergencyHeading);
  dialogue.say(kEmergencyBody);
}

void uninstalling_this_program(Dialogue& dialogue) {
  dialogue.say(kUninstallingHeading);
  dialogue.say(kUninstallingBody);
  where_drive_c_lives(dialogue);
  how_to_remove_the_program(dialogue);
}

}  // namespace

// Has to agree with the cases of show_page: a digit accepted here without a case there would print
// nothing. The help menu's '8' is left out because it leads back to the main menu.
bool is_page(char topic) { return topic >= '1' && topic <= '7'; }

void show_page(Dialogue& dialogue, char topic) {
  switch (topic) {
    case '1': general_information(dialogue); break;
    case '2': starting_a_new_inkwick(dialogue); break;
    case '3': making_a_new_entry(dialogue); break;
    case '4': viewing_an_inkwick(dialogue); break;
    case '5': printing_an_inkwick(dialogue); break;
    case '6': in_case_of_emergency(dialogue); break;
    case '7': uninstalling_this_program(dialogue); break;
    // Returns rather than breaks, so that a character without a page also skips the closing pause
    // and takes no input.
    default: return;
  }
  // Stands after the switch so that page functions need no closing pause of their own; one added
  // there would make the user answer twice.
  dialogue.pause(kClosingPause);
}

}  // namespace inkwick::help
