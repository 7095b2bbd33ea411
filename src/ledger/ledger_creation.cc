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

std::optional<shell::Outcome> record_ledger(shell::Dialogue& dialogue, platform::FileSystem& files,
                                            const shell::RunState& state, const NewLedger& ledger) {
  const storage::Written written =
      storage::append_recent_logs_record(files, state.recent_logs_address, ledger.folder, ledger.name);
  if (written == storage::WriteResult::done) return std::nullopt;
  return shell::end_with(dialogue, shell::NumberedError::recent_logs_not_appendable,
                         shell::file_failure(files, shell::kCannotAppend, state.recent_logs_address, written.reason));
}

/// Records the ledger unless the recent-logs file lists it already, so that
/// the picker offers it once.
std::optional<shell::Outcome> record_once(shell::Dialogue& dialogue, platform::FileSystem& files,
                                          const shell::RunState& state, const NewLedger& ledger) {
  bool recorded = false;
  if (const std::error_code error = find_record(files, state.recent_logs_address, ledger.full_address, recorded)) {
    return shell::end_with(dialogue, shell::NumberedError::recent_logs_not_appendable,
                           shell::file_failure(files, shell::kCannotRead, state.recent_logs_address, error));
  }
  if (recorded) return std::nullopt;
  return record_ledger(dialogue, files, state, ledger);
}

std::optional<shell::Outcome> cannot_create(shell::Dialogue& dialogue, platform::FileSystem& files,
                                            std::string_view doing, const NewLedger& ledger,
                                            std::error_code reason) {
  return shell::end_with(dialogue, shell::NumberedError::ledger_not_creatable,
                         shell::file_failure(files, doing, ledger.full_address, reason));
}

std::optional<shell::Outcome> settle_existing_ledger(shell::Dialogue& dialogue, platform::FileSystem& files,
                                                     const shell::RunState& state, const NewLedger& ledger,
                                                     bool recorded);

/// An empty file at the address, such as one left by a creation that could
/// not write the header, has no entries to lose: it becomes the new ledger,
/// recorded once. The header goes in under the lock that appends take, and
/// only while the file is still empty; an entry that another copy of the
/// program appended first makes it a ledger the user decides about.
/// `recorded`: this creation has written its record already.
std::optional<shell::Outcome> fill_empty_file(shell::Dialogue& dialogue, platform::FileSystem& files,
                                              const shell::RunState& state, const NewLedger& ledger, bool recorded) {
  if (!recorded) {
    if (const std::optional<shell::Outcome> stop = record_once(dialogue, files, state, ledger)) return stop;
  }
  const storage::Written written = storage::fill_empty_ledger_file(files, ledger.full_address, ledger.name);
  if (written == storage::WriteResult::done) return std::nullopt;
  if (written == storage::WriteResult::already_exists) {
    return settle_existing_ledger(dialogue, files, state, ledger, /*recorded=*/true);
  }
  return cannot_create(dialogue, files, shell::kCannotCreate, ledger, written.reason);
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

/// A ledger already stands at the address: replaced on the user's explicit
/// word, in one step, kept otherwise. A replacement is a new ledger and gets
/// its own record, as every creation does, unless this creation has written
/// one already (`recorded`). A kept ledger is recorded only when it is not
/// listed yet, so that the picker offers it.
std::optional<shell::Outcome> settle_existing_ledger(shell::Dialogue& dialogue, platform::FileSystem& files,
                                                     const shell::RunState& state, const NewLedger& ledger,
                                                     bool recorded) {
  const bool replace = replace_wanted(dialogue);
  if (!recorded) {
    const std::optional<shell::Outcome> stop = replace ? record_ledger(dialogue, files, state, ledger)
                                                       : record_once(dialogue, files, state, ledger);
    if (stop) return stop;
  }
  if (replace) {
    const storage::Written written = storage::replace_ledger_file(files, ledger.full_address, ledger.name);
    if (written == storage::WriteResult::done) return std::nullopt;
    return cannot_create(dialogue, files, shell::kCannotReplace, ledger, written.reason);
  }
  dialogue.say(kKept);
  return std::nullopt;
}

/// Settles what stands at the address, when something does; nothing when the
/// address is free. `recorded`: this creation has written its record already.
std::optional<std::optional<shell::Outcome>> settle_what_stands(shell::Dialogue& dialogue,
                                                                platform::FileSystem& files,
                                                                const shell::RunState& state,
                                                                const NewLedger& ledger, bool recorded) {
  const platform::Probe probe = files.probe(ledger.full_address);
  switch (probe.state) {
    case platform::FileState::absent:
      return std::nullopt;
    case platform::FileState::empty:
      return fill_empty_file(dialogue, files, state, ledger, recorded);
    case platform::FileState::holds_text:
      return settle_existing_ledger(dialogue, files, state, ledger, recorded);
    case platform::FileState::unusable:
      break;
  }
  return cannot_create(dialogue, files, shell::kCannotCreate, ledger, probe.error);
}

}  // namespace

std::optional<shell::Outcome> create_ledger_files(shell::Dialogue& dialogue, platform::FileSystem& files,
                                                  const shell::RunState& state, const NewLedger& ledger) {
  if (auto settled = settle_what_stands(dialogue, files, state, ledger, /*recorded=*/false)) return *settled;
  if (const std::optional<shell::Outcome> stop = record_ledger(dialogue, files, state, ledger)) return stop;
  // The new file comes into place already holding its header, or not at all.
  const storage::Written created = storage::create_ledger_file(files, ledger.full_address, ledger.name);
  if (created == storage::WriteResult::done) return std::nullopt;
  if (created == storage::WriteResult::already_exists) {
    // Made by someone else since the look above: settled like any other.
    if (auto settled = settle_what_stands(dialogue, files, state, ledger, /*recorded=*/true)) return *settled;
  }
  return cannot_create(dialogue, files, shell::kCannotCreate, ledger, created.reason);
}

}  // namespace inkwick::ledger
