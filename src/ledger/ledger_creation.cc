#include "ledger/ledger_creation.h"

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "shell/numbered_error.h"
#include "storage/ledger_file.h"
#include "storage/recent_logs.h"
#include "storage/whole_file_loader.h"

namespace inkwick::ledger {
namespace {

constexpr std::string_view kAlreadyThere =
    "\nAn inkwick already stands at this address. Replacing it would lose all of its entries.\n";
constexpr std::string_view kReplaceQuestion = "Type Y to replace it with a new, empty inkwick, or press Enter to keep it: ";
constexpr std::string_view kKept = "\nThe inkwick that stands there is kept as it was.\n";

/// Windows file names do not tell capitals from small letters.
bool same_address(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return shell::to_upper(x) == shell::to_upper(y); });
}

/// Whether the recent-logs file already lists a ledger at `full_address`.
bool is_recorded(platform::FileSystem& files, const std::string& recent_logs_address,
                 const std::string& full_address) {
  const std::unique_ptr<platform::InputFile> file = files.open_for_reading(recent_logs_address);
  if (!file) return false;
  const std::string text = storage::load_whole_file(*file);
  return std::ranges::any_of(storage::parse_recent_logs(text), [&](const storage::LedgerRecord& record) {
    return same_address(record.full_address(), full_address);
  });
}

std::optional<shell::Outcome> record_ledger(shell::Dialogue& dialogue, platform::FileSystem& files,
                                            const shell::RunState& state, const NewLedger& ledger) {
  if (storage::append_recent_logs_record(files, state.recent_logs_address, ledger.folder, ledger.name) ==
      storage::WriteResult::done) {
    return std::nullopt;
  }
  return shell::end_with(dialogue, shell::NumberedError::recent_logs_not_appendable);
}

std::optional<shell::Outcome> write_header(shell::Dialogue& dialogue, platform::FileSystem& files,
                                           const NewLedger& ledger, bool replace_existing) {
  if (storage::write_new_ledger(files, ledger.full_address, ledger.name, replace_existing) ==
      storage::WriteResult::done) {
    return std::nullopt;
  }
  return shell::end_with(dialogue, shell::NumberedError::ledger_not_creatable);
}

/// Whether the file at `full_address` is empty, such as one left by a
/// creation that could not write the header: it has no entries to lose.
bool holds_nothing(platform::FileSystem& files, const std::string& full_address) {
  const std::unique_ptr<platform::InputFile> file = files.open_for_reading(full_address);
  char first = 0;
  return file && file->read(std::span<char>(&first, 1)) == 0;
}

/// An empty file at the address becomes the new ledger, recorded once.
std::optional<shell::Outcome> fill_empty_file(shell::Dialogue& dialogue, platform::FileSystem& files,
                                              const shell::RunState& state, const NewLedger& ledger) {
  if (!is_recorded(files, state.recent_logs_address, ledger.full_address)) {
    if (const std::optional<shell::Outcome> stop = record_ledger(dialogue, files, state, ledger)) return stop;
  }
  return write_header(dialogue, files, ledger, /*replace_existing=*/true);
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
/// word, kept otherwise. A replacement is a new ledger and gets its own
/// record, as every creation does, unless this creation has written one
/// already (`recorded`). A kept ledger is recorded only when it is not
/// listed yet, so that the picker offers it.
std::optional<shell::Outcome> settle_existing_ledger(shell::Dialogue& dialogue, platform::FileSystem& files,
                                                     const shell::RunState& state, const NewLedger& ledger,
                                                     bool recorded) {
  const bool replace = replace_wanted(dialogue);
  if (!recorded && (replace || !is_recorded(files, state.recent_logs_address, ledger.full_address))) {
    if (const std::optional<shell::Outcome> stop = record_ledger(dialogue, files, state, ledger)) return stop;
  }
  if (replace) return write_header(dialogue, files, ledger, /*replace_existing=*/true);
  dialogue.say(kKept);
  return std::nullopt;
}

}  // namespace

std::optional<shell::Outcome> create_ledger_files(shell::Dialogue& dialogue, platform::FileSystem& files,
                                                  const shell::RunState& state, const NewLedger& ledger) {
  if (files.file_exists(ledger.full_address)) {
    if (holds_nothing(files, ledger.full_address)) return fill_empty_file(dialogue, files, state, ledger);
    return settle_existing_ledger(dialogue, files, state, ledger, /*recorded=*/false);
  }
  if (const std::optional<shell::Outcome> stop = record_ledger(dialogue, files, state, ledger)) return stop;
  switch (storage::write_new_ledger(files, ledger.full_address, ledger.name, /*replace_existing=*/false)) {
    case storage::WriteResult::done:
      return std::nullopt;
    case storage::WriteResult::already_exists:
      // Made by someone else since the look above: the user decides.
      return settle_existing_ledger(dialogue, files, state, ledger, /*recorded=*/true);
    case storage::WriteResult::cannot_open:
    case storage::WriteResult::cannot_write:
      break;
  }
  return shell::end_with(dialogue, shell::NumberedError::ledger_not_creatable);
}

}  // namespace inkwick::ledger
