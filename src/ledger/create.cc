#include "ledger/create.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "ledger/ledger_creation.h"
#include "platform/windows_names.h"
#include "shell/numbered_error.h"
#include "storage/ledger_format.h"
#include "text/ascii.h"

namespace inkwick::ledger {
namespace {

constexpr std::string_view kHeading = "\n\t\tNew Inkwick\n";

constexpr std::string_view kNamePrompt = "\nWhat do you want to name this inkwick? \n(less than 30 characters): ";
constexpr std::size_t kNameLimit = 30;  // 29 characters kept
constexpr std::string_view kNoName = "Untitled";
constexpr std::string_view kDollarInName = "\n\n*** Alert *** Please do not use any '$' signs in the name.\n\n";
constexpr std::string_view kTabInName = "\n\n*** Alert *** Please do not use any tabs in the name.\n\n";
constexpr std::string_view kForbiddenInName =
    "\n\n*** Alert *** Please do not use any of \\ / : * ? \" < > | or control characters in the name.\n\n";
constexpr std::string_view kDeviceName =
    "\n\n*** Alert *** Please do not use CON, PRN, AUX, NUL, COM1 to COM9 or LPT1 to LPT9 as the name, "
    "with or without an extension.\n\n";
constexpr std::string_view kNameOfRecentLogs =
    "\n\n*** Alert *** That address holds the list of your inkwicks. Please choose another name.\n\n";
constexpr std::string_view kTabInFolder = "\n\n*** Alert *** Please do not use any tabs in the folder address.\n\n";
constexpr std::string_view kControlInFolder =
    "\n\n*** Alert *** Please do not use any control characters in the folder address.\n\n";

constexpr std::string_view kFolderPrompt =
    "\nEnter the address of the folder where you want to save this inkwick \n(starts with C:\\): \n";
constexpr std::size_t kFolderLimit = 40;  // 39 characters kept
constexpr std::string_view kNoFolder = "c:\\program files";
constexpr char kBackslash = '\\';

constexpr std::string_view kLineEnd = "\n";
constexpr std::string_view kSavedHere = "\n\tHere is where your inkwick will be saved...\n";
constexpr std::string_view kAddressCorrect = "\nIs this address correct? (Y/N): ";
constexpr std::string_view kEntryOffer = "\nWould you like to add a new entry to your new inkwick? (Y/N): ";

/// Why a typed name cannot be a ledger's name, or nothing when it can. A '$'
/// would read as an amount in the view, as in a description. A tab marks a
/// name in the recent-logs file. A name Windows cannot take for a file would
/// leave a record of a ledger that can never exist; DEL, which Windows would
/// take, is a control character all the same, refused with the others. A
/// name may end in a dot or a blank: ".txt" follows it in the file name.
std::optional<std::string_view> refusal_of_name(std::string_view name) {
  if (name.find('$') != std::string_view::npos) return kDollarInName;
  if (name.find('\t') != std::string_view::npos) return kTabInName;
  if (text::holds_control(name)) return kForbiddenInName;
  switch (platform::name_fault(name)) {
    case platform::NameFault::forbidden_character:
      return kForbiddenInName;
    case platform::NameFault::device_name:
      return kDeviceName;
    case platform::NameFault::none:
      break;
  }
  return std::nullopt;
}

/// The ledger name, asked again until it can be one.
std::string ask_name(shell::Dialogue& dialogue) {
  for (;;) {
    std::string answer = dialogue.ask_line(kNamePrompt, kNameLimit);
    if (const std::optional<std::string_view> refusal = refusal_of_name(answer)) {
      dialogue.say(*refusal);
    } else {
      return answer.empty() ? std::string(kNoName) : answer;
    }
  }
}

/// Why a typed folder address is refused, or nothing when it is not. A tab
/// would make its line in the recent-logs file read as a name; any other
/// control character would act on the screen of whoever lists the ledgers.
std::optional<std::string_view> refusal_of_folder(std::string_view folder) {
  if (folder.find('\t') != std::string_view::npos) return kTabInFolder;
  if (text::holds_control(folder)) return kControlInFolder;
  return std::nullopt;
}

/// The folder address, always ending in one backslash.
std::string ask_folder(shell::Dialogue& dialogue) {
  std::string folder = dialogue.ask_line(kFolderPrompt, kFolderLimit);
  while (const std::optional<std::string_view> refusal = refusal_of_folder(folder)) {
    dialogue.say(*refusal);
    folder = dialogue.ask_line(kFolderPrompt, kFolderLimit);
  }
  if (folder.empty()) folder = kNoFolder;
  if (folder.back() != kBackslash) folder.push_back(kBackslash);
  return folder;
}

std::string full_address_of(const std::string& folder, const std::string& name) {
  return folder + name + std::string(storage::kLedgerFileEnding);
}

/// The name and folder of the new ledger. The folder is asked after the
/// name, so only then does it show that the address is the recent-logs file
/// itself: the name is then refused, and asked again, before anything is
/// written.
NewLedger ask_address(shell::Dialogue& dialogue, platform::FileSystem& files, const shell::RunState& state) {
  NewLedger ledger;
  ledger.name = ask_name(dialogue);
  ledger.folder = ask_folder(dialogue);
  while (files.same_file(full_address_of(ledger.folder, ledger.name), state.recent_logs_address)) {
    dialogue.say(kNameOfRecentLogs);
    ledger.name = ask_name(dialogue);
  }
  ledger.full_address = full_address_of(ledger.folder, ledger.name);
  return ledger;
}

void show_full_address(shell::Dialogue& dialogue, platform::FileSystem& files, const std::string& full_address) {
  dialogue.say(kSavedHere);
  dialogue.say(files.shown_address(full_address));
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
    const NewLedger ledger = ask_address(dialogue, files, state);
    state.current_full_address = ledger.full_address;
    show_full_address(dialogue, files, ledger.full_address);
    confirmation = dialogue.ask_yes_no(kAddressCorrect);
    if (confirmation != 'Y') continue;  // 'N' asks again; any other answer creates nothing
    // A missing folder would leave a record of a ledger that cannot exist.
    if (!files.folder_exists(ledger.folder)) {
      return shell::end_with(dialogue, shell::NumberedError::ledger_not_creatable,
                             shell::file_failure(files, shell::kCannotCreate, ledger.full_address,
                                                 std::make_error_code(std::errc::no_such_file_or_directory)));
    }
    if (const std::optional<shell::Outcome> stop = create_ledger_files(dialogue, files, state, ledger)) return *stop;
  }
  offer_entries(dialogue, state);
  return shell::Outcome::back_to_menu;
}

}  // namespace inkwick::ledger
