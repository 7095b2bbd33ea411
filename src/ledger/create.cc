#include "ledger/create.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "ledger/ledger_creation.h"

namespace inkwick::ledger {
namespace {

constexpr std::string_view kHeading = "\n\t\tNew Inkwick\n";

constexpr std::string_view kNamePrompt = "\nWhat do you want to name this inkwick? \n(less than 30 characters): ";
constexpr std::size_t kNameLimit = 30;  // 29 characters kept
constexpr std::string_view kNoName = "Untitled";
constexpr std::string_view kDollarInName = "\n\n*** Alert *** Please do not use any '$' signs in the name.\n\n";
constexpr std::string_view kTabInName = "\n\n*** Alert *** Please do not use any tabs in the name.\n\n";
constexpr std::string_view kTabInFolder = "\n\n*** Alert *** Please do not use any tabs in the folder address.\n\n";

constexpr std::string_view kFolderPrompt =
    "\nEnter the address of the folder where you want to save this inkwick \n(starts with C:\\): \n";
constexpr std::size_t kFolderLimit = 40;  // 39 characters kept
constexpr std::string_view kNoFolder = "c:\\program files";
constexpr char kBackslash = '\\';
constexpr std::string_view kLedgerExtension = ".txt";

constexpr std::string_view kLineEnd = "\n";
constexpr std::string_view kSavedHere = "\n\tHere is where your inkwick will be saved...\n";
constexpr std::string_view kAddressCorrect = "\nIs this address correct? (Y/N): ";
constexpr std::string_view kEntryOffer = "\nWould you like to add a new entry to your new inkwick? (Y/N): ";

/// The ledger name. A '$' in it would read as an amount in the view, so such
/// a name is refused and asked again, as a description holding one is. A tab
/// marks a name in the recent-logs file and can be no part of a file name.
std::string ask_name(shell::Dialogue& dialogue) {
  for (;;) {
    std::string answer = dialogue.ask_line(kNamePrompt, kNameLimit);
    if (answer.find('$') != std::string::npos) {
      dialogue.say(kDollarInName);
    } else if (answer.find('\t') != std::string::npos) {
      dialogue.say(kTabInName);
    } else {
      return answer.empty() ? std::string(kNoName) : answer;
    }
  }
}

/// The folder address, always ending in one backslash. A tab would make its
/// line in the recent-logs file read as a name, so it is refused.
std::string ask_folder(shell::Dialogue& dialogue) {
  std::string folder = dialogue.ask_line(kFolderPrompt, kFolderLimit);
  while (folder.find('\t') != std::string::npos) {
    dialogue.say(kTabInFolder);
    folder = dialogue.ask_line(kFolderPrompt, kFolderLimit);
  }
  if (folder.empty()) folder = kNoFolder;
  if (folder.back() != kBackslash) folder.push_back(kBackslash);
  return folder;
}

NewLedger ask_address(shell::Dialogue& dialogue) {
  NewLedger ledger;
  ledger.name = ask_name(dialogue);
  ledger.folder = ask_folder(dialogue);
  ledger.full_address = ledger.folder + ledger.name + std::string(kLedgerExtension);
  return ledger;
}

void show_full_address(shell::Dialogue& dialogue, std::string_view full_address) {
  dialogue.say(kSavedHere);
  dialogue.say(full_address);
  dialogue.say(kLineEnd);
  dialogue.flush();
}

void offer_entries(shell::Dialogue& dialogue, shell::RunState& state) {
  if (dialogue.ask_yes_no(kEntryOffer) != 'Y') return;
  state.menu_choice = 'N';
  state.chained_entry = true;
}

}  // namespace

shell::Outcome create_ledger(shell::Dialogue& dialogue, platform::FileSystem& files, shell::RunState& state) {
  dialogue.say(kHeading);
  char confirmation = 'N';
  while (confirmation == 'N') {
    const NewLedger ledger = ask_address(dialogue);
    state.current_full_address = ledger.full_address;
    show_full_address(dialogue, ledger.full_address);
    confirmation = dialogue.ask_yes_no(kAddressCorrect);
    if (confirmation != 'Y') continue;  // 'N' asks again; any other answer creates nothing
    if (const std::optional<shell::Outcome> stop = create_ledger_files(dialogue, files, state, ledger)) return *stop;
  }
  offer_entries(dialogue, state);
  return shell::Outcome::back_to_menu;
}

}  // namespace inkwick::ledger
