#include "ledger/create.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/name_case.h"
#include "platform/windows_names.h"
#include "shell/numbered_error.h"
#include "storage/ledger_file.h"
#include "storage/ledger_format.h"
#include "storage/recent_logs.h"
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


constexpr std::string_view kAlreadyThere =
    "\nAn inkwick already stands at this address. Replacing it would lose all of its entries.\n";
constexpr std::string_view kReplaceQuestion = "Type Y to replace it with a new, empty inkwick, or press Enter to keep it: ";
constexpr std::string_view kKept = "\nThe inkwick that stands there is kept as it was.\n";

constexpr std::string_view kCannotTakeBack = "cannot take back the record just written to";
constexpr std::string_view kCannotTakeBackLedger = "cannot take back the new inkwick";
constexpr std::string_view kInPlaceButNotFlushed = "the new inkwick is in place, but could not flush the folder of";

/// What the create dialogue collected.
struct NewLedger {
  std::string name;          ///< as typed, or "Untitled"
  std::string folder;        ///< ending in '\'
  std::string full_address;  ///< folder, name and ".txt"
};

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

/// What this creation has done about the ledger's record: `settled` once the
/// recent-logs file lists the ledger, by a record this creation appended
/// (kept in `appended`, to be taken back) or by one there before.
struct Recording {
  bool settled = false;
  storage::AppendedRecord appended;
};

/// Whether the recent-logs file already lists a ledger at `full_address`,
/// read record by record. Addresses are compared as the file system compares
/// names, so that a record is found whenever its file is the same by case. A
/// file that is not there lists none; one that cannot be read gives why.
platform::Result<bool> find_record(platform::FileSystem& files, const std::string& recent_logs_address,
                                   const std::string& full_address) {
  const platform::Opened<platform::InputFile> opened = files.open_for_reading(recent_logs_address);
  bool recorded = false;
  std::error_code error = opened.error == std::errc::no_such_file_or_directory ? std::error_code() : opened.error;
  if (opened.file) {
    error = storage::read_records(*opened.file, [&](const storage::LedgerRecord& record) {
      recorded = !record.damaged && platform::same_name_ignoring_case(record.full_address(), full_address);
      return !recorded;
    });
  }
  if (error) return shell::file_failure(files, shell::kCannotRead, recent_logs_address, error);
  return recorded;
}

/// Appends the ledger's record; false when it could not be.
bool recorded(platform::FileSystem& files, const shell::RunState& state, const NewLedger& ledger,
              Recording& recording) {
  recording.appended =
      storage::append_record_of_new_ledger(files, state.recent_logs_address, ledger.folder, ledger.name);
  recording.settled = recording.appended.written == storage::WriteResult::done;
  return recording.settled;
}

shell::NumberedFailure cannot_record(platform::FileSystem& files, const shell::RunState& state,
                                     const Recording& recording) {
  return {shell::NumberedError::recent_logs_not_appendable,
          shell::file_failure(files, shell::kCannotAppend, state.recent_logs_address,
                              recording.appended.written.reason)};
}

std::optional<shell::NumberedFailure> record_ledger(platform::FileSystem& files, const shell::RunState& state,
                                                    const NewLedger& ledger, Recording& recording) {
  if (recorded(files, state, ledger, recording)) return std::nullopt;
  return cannot_record(files, state, recording);
}

/// Records the ledger unless the recent-logs file lists it already, so that
/// the picker offers it once.
std::optional<shell::NumberedFailure> record_once(platform::FileSystem& files, const shell::RunState& state,
                                                  const NewLedger& ledger, Recording& recording) {
  const platform::Result<bool> recorded = find_record(files, state.recent_logs_address, ledger.full_address);
  if (!recorded) return shell::NumberedFailure{shell::NumberedError::recent_logs_not_appendable, recorded.failure()};
  if (!*recorded) return record_ledger(files, state, ledger, recording);
  recording.settled = true;
  return std::nullopt;
}

/// Error #2. The record this creation appended goes first: the recent-logs
/// file never lists a ledger that could not be made. Should another copy of
/// the program have appended a record after it, it stays, and standard
/// error says so.
shell::NumberedFailure cannot_create(shell::Dialogue& dialogue, platform::FileSystem& files,
                                     const shell::RunState& state, std::string_view doing, const NewLedger& ledger,
                                     std::error_code reason, Recording& recording) {
  if (const std::error_code error = storage::take_back_record(recording.appended)) {
    dialogue.report(shell::file_failure(files, kCannotTakeBack, state.recent_logs_address, error));
  }
  return {shell::NumberedError::ledger_not_creatable, shell::file_failure(files, doing, ledger.full_address, reason)};
}

/// A new ledger placed at its address, or why not. One whose folder could
/// not be flushed afterwards stands there all the same: the creation goes
/// on, and standard error says what could not be done.
bool placed(shell::Dialogue& dialogue, platform::FileSystem& files, const NewLedger& ledger,
            const storage::Written& written) {
  if (written == storage::WriteResult::done) return true;
  if (written != storage::WriteResult::done_but_folder_not_flushed) return false;
  dialogue.report(shell::file_failure(files, kInPlaceButNotFlushed, ledger.full_address, written.reason));
  return true;
}

std::optional<shell::NumberedFailure> settle_existing_ledger(shell::Dialogue& dialogue, platform::FileSystem& files,
                                                             const shell::RunState& state, const NewLedger& ledger,
                                                             Recording& recording);

/// An empty file at the address, such as one left by a creation that could
/// not write the header, has no entries to lose: it becomes the new ledger,
/// recorded once. The header goes in under the lock that appends take, and
/// only while the file is still empty; an entry that another copy of the
/// program appended first makes it a ledger the user decides about.
std::optional<shell::NumberedFailure> fill_empty_file(shell::Dialogue& dialogue, platform::FileSystem& files,
                                                      const shell::RunState& state, const NewLedger& ledger,
                                                      Recording& recording) {
  if (!recording.settled) {
    if (std::optional<shell::NumberedFailure> failed = record_once(files, state, ledger, recording)) return failed;
  }
  const storage::Written written = storage::fill_empty_ledger_file(files, ledger.full_address, ledger.name);
  if (written == storage::WriteResult::done) return std::nullopt;
  if (written == storage::WriteResult::already_exists) {
    return settle_existing_ledger(dialogue, files, state, ledger, recording);
  }
  return cannot_create(dialogue, files, state, shell::kCannotCreate, ledger, written.reason, recording);
}

/// Only a line of exactly 'Y' or 'y', typed after the question was shown,
/// replaces; Enter alone, usually yes, keeps, and so does every other line.
/// Nothing typed ahead can answer: what is left of the line that answered
/// the question before is discarded unread.
bool replace_wanted(shell::Dialogue& dialogue) {
  dialogue.say(kAlreadyThere);
  const std::string answer = dialogue.ask_fresh_line(kReplaceQuestion);
  return answer == "Y" || answer == "y";
}

/// Replaces the ledger at the address on the user's word. The new header
/// is written before the record, which is appended only just before the
/// swap, and taken back when the swap fails.
std::optional<shell::NumberedFailure> replace_ledger(shell::Dialogue& dialogue, platform::FileSystem& files,
                                                     const shell::RunState& state, const NewLedger& ledger,
                                                     Recording& recording) {
  const storage::PreparedLedger prepared =
      storage::prepare_replacement_ledger_file(files, ledger.full_address, ledger.name);
  if (prepared.file && !recording.settled) {
    if (std::optional<shell::NumberedFailure> failed = record_ledger(files, state, ledger, recording)) return failed;
  }
  const storage::Written written = storage::place_ledger_file(prepared);
  if (placed(dialogue, files, ledger, written)) return std::nullopt;
  return cannot_create(dialogue, files, state, shell::kCannotReplace, ledger, written.reason, recording);
}

/// A ledger already stands at the address: replaced on the user's explicit
/// word, in one step, kept otherwise. A replacement is a new ledger and gets
/// its own record, as every creation does, unless this creation has written
/// one already. A kept ledger is recorded only when it is not listed yet, so
/// that the picker offers it.
std::optional<shell::NumberedFailure> settle_existing_ledger(shell::Dialogue& dialogue, platform::FileSystem& files,
                                                             const shell::RunState& state, const NewLedger& ledger,
                                                             Recording& recording) {
  if (replace_wanted(dialogue)) return replace_ledger(dialogue, files, state, ledger, recording);
  if (!recording.settled) {
    if (std::optional<shell::NumberedFailure> failed = record_once(files, state, ledger, recording)) return failed;
  }
  dialogue.say(kKept);
  return std::nullopt;
}

/// What was at the address before the new ledger.
enum class AtAddress {
  free,     ///< nothing: the new ledger is still to be made
  settled,  ///< a file, now the new ledger or kept as it was
};

/// Settles what stands at the address, when something does.
platform::Result<AtAddress, shell::NumberedFailure> settle_what_stands(shell::Dialogue& dialogue,
                                                                       platform::FileSystem& files,
                                                                       const shell::RunState& state,
                                                                       const NewLedger& ledger, Recording& recording) {
  const platform::Probe probe = files.probe(ledger.full_address);
  std::optional<shell::NumberedFailure> failed;
  switch (probe.state) {
    case platform::FileState::absent:
      return AtAddress::free;
    case platform::FileState::empty:
      failed = fill_empty_file(dialogue, files, state, ledger, recording);
      break;
    case platform::FileState::holds_text:
      failed = settle_existing_ledger(dialogue, files, state, ledger, recording);
      break;
    case platform::FileState::unusable:
      failed = cannot_create(dialogue, files, state, shell::kCannotCreate, ledger, probe.error, recording);
      break;
  }
  if (failed) return std::move(*failed);
  return AtAddress::settled;
}

/// Records the ledger and writes its header into a new file. Where a ledger
/// already stands, asks whether to replace it; only a typed 'Y' does, and
/// otherwise it stays byte for byte as it was. A record written for a ledger
/// that then cannot be made is taken back. Returns the numbered error the
/// dialogue ends with, or nothing when it goes on.
///
/// The header is written to a file of its own first, which has no name yet
/// where the host allows it; the file is then given the ledger's address in
/// one step, and only then is the ledger recorded. So a full disk stops the
/// creation before anything is recorded, a program stopped at any moment
/// leaves no record of a ledger that is not there (at worst a ledger not yet
/// recorded, which the next start of that name finds and keeps), and a
/// ledger whose record cannot be written is taken away again while it holds
/// only its header.
std::optional<shell::NumberedFailure> create_ledger_files(shell::Dialogue& dialogue, platform::FileSystem& files,
                                                          const shell::RunState& state, const NewLedger& ledger) {
  Recording recording;
  const auto at_address = settle_what_stands(dialogue, files, state, ledger, recording);
  if (!at_address) return at_address.failure();
  if (*at_address == AtAddress::settled) return std::nullopt;
  const storage::PreparedLedger prepared = storage::prepare_ledger_file(files, ledger.full_address, ledger.name);
  const storage::Written created = storage::place_ledger_file(prepared);
  if (placed(dialogue, files, ledger, created)) {
    if (recorded(files, state, ledger, recording)) return std::nullopt;
    if (const std::error_code error = storage::take_back_ledger_file(prepared)) {
      dialogue.report(shell::file_failure(files, kCannotTakeBackLedger, ledger.full_address, error));
    }
    return cannot_record(files, state, recording);
  }
  if (created == storage::WriteResult::already_exists) {
    // Made by someone else since the look above: settled like any other.
    const auto settled = settle_what_stands(dialogue, files, state, ledger, recording);
    if (!settled) return settled.failure();
    if (*settled == AtAddress::settled) return std::nullopt;
  }
  return cannot_create(dialogue, files, state, shell::kCannotCreate, ledger, created.reason, recording);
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
    if (const std::optional<shell::NumberedFailure> failed = create_ledger_files(dialogue, files, state, ledger)) {
      return shell::end_with(dialogue, *failed);
    }
  }
  offer_entries(dialogue, state);
  return shell::Outcome::back_to_menu;
}

}  // namespace inkwick::ledger
