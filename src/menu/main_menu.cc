#include "menu/main_menu.h"

#include <string_view>

#include "help/help.h"
#include "ledger/create.h"
#include "ledger/entries.h"
#include "ledger/view.h"
#include "shell/dialogue.h"
#include "shell/run_state.h"
#include "text/ascii.h"

namespace inkwick::menu {
namespace {

constexpr std::string_view kBanner = "\t\t\t\tInkwick Program\n\n";
constexpr std::string_view kMainMenu =
    "\n\t\tMain Menu\n\n"
    "\t(1.) Start a new inkwick.\n"
    "\t(2.) Make a New entry in an existing inkwick.\n"
    "\t(3.) View an inkwick with its subtotal.\n"
    "\t(4.) Program information and help topics.\n"
    "\t(5.) EXit the Program.\n";
constexpr std::string_view kChoicePrompt = "Enter the number of your choice: ";
constexpr std::string_view kNotAChoice = "\nNot an available choice. Try again.\n";
constexpr std::string_view kLineEnd = "\n";

bool is_create(char choice) { return choice == 'S' || choice == '1'; }
bool is_entries(char choice) { return choice == 'N' || choice == '2'; }
bool is_view(char choice) { return choice == 'V' || choice == '3'; }
bool is_help(char choice) { return choice == 'P' || choice == '4'; }
bool is_exit(char choice) { return choice == 'X' || choice == '5'; }

bool is_menu_key(char choice) {
  return is_create(choice) || is_entries(choice) || is_view(choice) || is_help(choice) || is_exit(choice);
}

/// One pass of the loop: the menu, one choice, and the operations it runs,
/// chained where a follow-on offer rewrote the choice. Returns false when
/// the program is to end.
bool run_one_pass(shell::Dialogue& dialogue, platform::FileSystem& files, shell::RunState& state) {
  dialogue.say(kMainMenu);
  state.menu_choice = text::to_upper(dialogue.ask_key(kChoicePrompt));
  state.chained_entry = false;
  state.chained_view = false;

  if (is_create(state.menu_choice) && ledger::create_ledger(dialogue, files, state) == shell::Outcome::end_program) {
    return false;
  }
  if (is_entries(state.menu_choice) && ledger::enter_entries(dialogue, files, state) == shell::Outcome::end_program) {
    return false;
  }
  if (is_view(state.menu_choice) && ledger::view_ledger(dialogue, files, state) == shell::Outcome::end_program) {
    return false;
  }
  if (is_help(state.menu_choice)) help::show_help(dialogue);
  if (is_exit(state.menu_choice)) return false;
  if (!is_menu_key(state.menu_choice)) dialogue.say(kNotAChoice);
  return true;
}

}  // namespace

void run_program(platform::Console& console, platform::FileSystem& files) {
  shell::Dialogue dialogue(console);
  shell::RunState state;
  dialogue.say(kBanner);
  try {
    while (run_one_pass(dialogue, files, state)) {
    }
  } catch (const shell::InputEnded&) {
    // The user closed the input: end quietly, as after the exit choice. On a
    // terminal the cursor still stands after the last prompt; ending that
    // line lets whatever comes next start on a line of its own.
    if (console.output_is_terminal()) dialogue.say(kLineEnd);
  }
  dialogue.flush();
}

}  // namespace inkwick::menu
