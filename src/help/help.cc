#include "help/help.h"

#include <string_view>

#include "help/help_pages.h"

namespace inkwick::help {
namespace {

using shell::Dialogue;

constexpr std::string_view kProgramInformation =
    "\n\t\t\tProgram Information\n\n"
    "\t\t\tVersion 1.1 2006\n";
constexpr std::string_view kAuthorCredit = "\t\t\tBy the Inkwick project\n";
constexpr std::string_view kContact = "\t\t\tContact: the Inkwick project's issue tracker\n";

constexpr std::string_view kTopicsMenu =
    "\n\t\tHelp Topics\n\n"
    "\t(1.) General information on this program\n"
    "\t(2.) Starting a new inkwick\n"
    "\t(3.) Making a new entry to an existing inkwick\n"
    "\t(4.) Viewing an inkwick\n"
    "\t(5.) Printing your inkwick and finding out its Full Address\n"
    "\t(6.) In case of EMERGENCY\n"
    "\t(7.) Uninstalling this program\n"
    "\t(8.) Exit to main menu (default)\n";
constexpr std::string_view kChoicePrompt = "Enter the number of your choice: ";
constexpr std::string_view kNotAChoice = "\nNot an available choice. Please enter a number.\n";

/// The choice that leaves help; Enter alone counts as this choice.
constexpr char kBackToMainMenu = '8';

void program_information(Dialogue& dialogue) {
  dialogue.say(kProgramInformation);
  dialogue.say(kAuthorCredit);
  dialogue.say(kContact);
}

/// Shows the help topics menu and reads the choice as typed: letters are not
/// upper-cased.
char ask_topic(Dialogue& dialogue) {
  dialogue.say(kTopicsMenu);
  const char topic = dialogue.ask_key(kChoicePrompt);
  return topic == '\n' ? kBackToMainMenu : topic;
}

/// Shows the page `topic` asks for, or says it names none. Returns whether
/// the user stays in help.
bool answer_topic(Dialogue& dialogue, char topic) {
  if (topic == kBackToMainMenu) return false;
  if (is_page(topic)) {
    show_page(dialogue, topic);
  } else {
    dialogue.say(kNotAChoice);
  }
  return true;
}

}  // namespace

void show_help(Dialogue& dialogue) {
  program_information(dialogue);
  while (answer_topic(dialogue, ask_topic(dialogue))) {
  }
}

}  // namespace inkwick::help
