#include "ledger/ledger_creation.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/name_case.h"
#include "shell/numbered_error.h"
#include "storage/ledger_file.h"
#include "storage/recent_logs.h"

namespace inkwick::ledger {
namespace {

constexpr std::string_view kAlreadyThere =
    "\nAn inkwick already stands at this address. Replacing it would lose all of its entries.\n";
constexpr std::string_view kReplaceQuestion = "Type Y to replace it with a new, empty inkwick, or press Enter to keep it: ";
constexpr std::string_view kKept = "\nThe inkwick that stands there is kept as it was.\n";

constexpr std::string_view kCannotTakeBack = "cannot take back the record just written to";
constexpr std::string_view kCannotTakeBackLedger = "cannot take back the new inkwick";
constexpr std::string_view kInPlaceButNotFlushed = "the new inkwick is in place, but could not flush the folder of";

/// What this creation has done about the ledger's record: `settled` once the
/// recent-logs file lists the ledger, by a record this creation appended
/// (kept in `appended`, to be taken back) or by one there before.
struct Recording {
  bool settled = false;
  storage::AppendedRecord appended;
};

/// Whether the recent-logs file already lists a ledger at `full_address`,
/// read record by record. Addresses are compared as the file system compares
/// names, so that a record is found whenever its file is the same by case. A file that is not there lists none; one that
/// cannot be read gives its reason.
std::error_code find_record(platform::FileSystem& files, const std::string& recent_logs_address,
                            const std::string& full_address, bool& recorded) {
  recorded = false;
  const platform::Opened<platform::InputFile> opened = files.open_for_reading(recent_logs_address);
  if (!opened.file) return opened.error == std::errc::no_such_file_or_directory ? std::error_code() : opened.error;
  return storage::read_records(*opened.file, [&](const storage::LedgerRecord& record) {
    recorded = !record.damaged && platform::same_name_ignoring_case(record.full_address(), full_address);
    return !recorded;
  });
}

/// Appends the ledger's record; false when it could not be.
bool recorded(platform::FileSystem& files, const shell::RunState& state, const NewLedger& ledger,
              Recording& recording) {
  recording.appended =
      storage::append_record_of_new_ledger(files, state.recent_logs_address, ledger.folder, ledger.name);
  recording.settled = recording.appended.written == storage::WriteResult::done;
  return recording.settled;
}

std::optional<shell::Outcome> cannot_record(shell::Dialogue& dialogue, platform::FileSystem& files,
                                            const shell::RunState& state, const Recording& recording) {
  return shell::end_with(dialogue, shell::NumberedError::recent_logs_not_appendable,
                         shell::file_failure(files, shell::kCannotAppend, state.recent_logs_address,
                                             recording.appended.written.reason));
}

std::optional<shell::Outcome> record_ledger(shell::Dialogue& dialogue, platform::FileSystem& files,
                                            const shell::RunState& state, const NewLedger& ledger,
                                            Recording& recording) {
  if (recorded(files, state, ledger, recording)) return std::nullopt;
  return cannot_record(dialogue, files, state, recording);
}

/// Records the ledger unless the recent-logs file lists it already, so that
/// the picker offers it once.
std::optional<shell::Outcome> record_once(shell::Dialogue& dialogue, platform::FileSystem& files,
                                          const shell::RunState& state, const NewLedger& ledger,
                                          Recording& recording) {
  bool recorded = false;
  if (const std::error_code error = find_record(files, state.recent_logs_address, ledger.full_address, recorded)) {
    return shell::end_with(dialogue, shell::NumberedError::recent_logs_not_appendable,
                           shell::file_failure(files, shell::kCannotRead, state.recent_logs_address, error));
  }
  if (!recorded) return record_ledger(dialogue, files, state, ledger, recording);
  recording.settled = true;
  return std::nullopt;
}

/// Error #2. The record this creation appended goes first: the recent-logs
/// file never lists a ledger that could not be made. Should another copy of
/// the program have appended a record after it, it stays, and standard
/// error says so.
std::optional<shell::Outcome> cannot_create(shell::Dialogue& dialogue, platform::FileSystem& files,
                                            const shell::RunState& state, std::string_view doing,
                                            const NewLedger& ledger, std::error_code reason, Recording& recording) {
  if (const std::error_code error = storage::take_back_record(recording.appended)) {
    dialogue.report(shell::explanation(shell::file_failure(files, kCannotTakeBack, state.recent_logs_address, error)));
  }
  return shell::end_with(dialogue, shell::NumberedError::ledger_not_creatable,
                         shell::file_failure(files, doing, ledger.full_address, reason));
}

/// A new ledger placed at its address, or why not. One whose folder could
/// not be flushed afterwards stands there all the same: the creation goes
/// on, and standard error says what could not be done.
bool placed(shell::Dialogue& dialogue, platform::FileSystem& files, const NewLedger& ledger,
            const storage::Written& written) {
  if (written == storage::WriteResult::done) return true;
  if (written != storage::WriteResult::done_but_folder_not_flushed) return false;
  dialogue.report(
      shell::explanation(shell::file_failure(files, kInPlaceButNotFlushed, ledger.full_address, written.reason)));
  return true;
}

std::optional<shell::Outcome> settle_existing_ledger(shell::Dialogue& dialogue, platform::FileSystem& files,
                                                     const shell::RunState& state, const NewLedger& ledger,
                                                     Recording& recording);

/// An empty file at the address, such as one left by a creation that could
/// not write the header, has no entries to lose: it becomes the new ledger,
/// recorded once. The header goes in under the lock that appends take, and
/// only while the file is still empty; an entry that another copy of the
/// program appended first makes it a ledger the user decides about.
std::optional<shell::Outcome> fill_empty_file(shell::Dialogue& dialogue, platform::FileSystem& files,
                                              const shell::RunState& state, const NewLedger& ledger,
                                              Recording& recording) {
  if (!recording.settled) {
    if (const std::optional<shell::Outcome> stop = record_once(dialogue, files, state, ledger, recording)) return stop;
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
std::optional<shell::Outcome> replace_ledger(shell::Dialogue& dialogue, platform::FileSystem& files,
                                             const shell::RunState& state, const NewLedger& ledger,
                                             Recording& recording) {
  const storage::PreparedLedger prepared =
      storage::prepare_replacement_ledger_file(files, ledger.full_address, ledger.name);
  if (prepared.file && !recording.settled) {
    if (const std::optional<shell::Outcome> stop = record_ledger(dialogue, files, state, ledger, recording)) return stop;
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
std::optional<shell::Outcome> settle_existing_ledger(shell::Dialogue& dialogue, platform::FileSystem& files,
                                                     const shell::RunState& state, const NewLedger& ledger,
                                                     Recording& recording) {
  if (replace_wanted(dialogue)) return replace_ledger(dialogue, files, state, ledger, recording);
  if (!recording.settled) {
    if (const std::optional<shell::Outcome> stop = record_once(dialogue, files, state, ledger, recording)) return stop;
  }
  dialogue.say(kKept);
  return std::nullopt;
}

/// Settles what stands at the address, when something does; nothing when the
/// address is free.
std::optional<std::optional<shell::Outcome>> settle_what_stands(shell::Dialogue& dialogue,
                                                                platform::FileSystem& files,
                                                                const shell::RunState& state,
                                                                const NewLedger& ledger, Recording& recording) {
  const platform::Probe probe = files.probe(ledger.full_address);
  switch (probe.state) {
    case platform::FileState::absent:
      return std::nullopt;
    case platform::FileState::empty:
      return fill_empty_file(dialogue, files, state, ledger, recording);
    case platform::FileState::holds_text:
      return settle_existing_ledger(dialogue, files, state, ledger, recording);
    case platform::FileState::unusable:
      break;
  }
  return cannot_create(dialogue, files, state, shell::kCannotCreate, ledger, probe.error, recording);
}

}  // namespace

/// The header is written to a file of its own first, which has no name yet
/// where the host allows it; the file is then given the ledger's address in
/// one step, and only then is the ledger recorded. So a full disk stops the
/// creation before anything is recorded, a program stopped at any moment
/// leaves no record of a ledger that is not there (at worst a ledger not yet
/// recorded, which the next start of that name finds and keeps), and a
/// ledger whose record cannot be written is taken away again while it holds
/// only its header.
std::optional<shell::Outcome> create_ledger_files(shell::Dialogue& dialogue, platform::FileSystem& files,
                                                  const shell::RunState& state, const NewLedger& ledger) {
  Recording recording;
  if (auto settled = settle_what_stands(dialogue, files, state, ledger, recording)) return *settled;
  const storage::PreparedLedger prepared = storage::prepare_ledger_file(files, ledger.full_address, ledger.name);
  const storage::Written created = storage::place_ledger_file(prepared);
  if (placed(dialogue, files, ledger, created)) {
    if (recorded(files, state, ledger, recording)) return std::nullopt;
    if (const std::error_code error = storage::take_back_ledger_file(prepared)) {
      dialogue.report(shell::explanation(shell::file_failure(files, kCannotTakeBackLedger, ledger.full_address, error)));
    }
    return cannot_record(dialogue, files, state, recording);
  }
  if (created == storage::WriteResult::already_exists) {
    // Made by someone else since the look above: settled like any other.
    if (auto settled = settle_what_stands(dialogue, files, state, ledger, recording)) return *settled;
  }
  return cannot_create(dialogue, files, state, shell::kCannotCreate, ledger, created.reason, recording);
}

}  // namespace inkwick::ledger
