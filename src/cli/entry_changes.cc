#include "cli/entry_changes.h"

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "cli/add_command.h"
#include "cli/command_line.h"
#include "cli/numbered_entries.h"
#include "storage/ledger_change.h"
#include "storage/whole_file_loader.h"

namespace inkwick::cli {
namespace {

constexpr std::string_view kEntryHeading = "Entry ";
constexpr std::string_view kHeadingOf = " of ";
constexpr std::string_view kHeadingEnd = ":";
constexpr std::string_view kEntryLabel = "entry ";
constexpr std::string_view kNoEntry = "no ";
constexpr std::string_view kNoEntryIn = " in ";
constexpr std::string_view kItHolds = ": it holds ";
constexpr std::string_view kOneEntry = " entry";
constexpr std::string_view kEntries = " entries";
constexpr std::string_view kCannotOpen = "cannot open";
constexpr std::string_view kCannotRead = "cannot read";
constexpr std::string_view kCannotWrite = "cannot write";
constexpr std::string_view kCannotKeepCopy = "cannot write the undo copy";
/// The alert lines in a refusal's details stand indented by this.
constexpr std::string_view kDetailIndent = "  ";
constexpr std::string_view kUndoHeading = "Undo the last change to ";
constexpr std::string_view kBefore = "before: ";
constexpr std::string_view kAfter = "after:  ";
constexpr std::string_view kNoLine = "(no line)";
constexpr std::string_view kQuestion = "Write this change? (Y/N) ";
constexpr std::string_view kNothingChanged = "Nothing changed.\n";
constexpr std::string_view kNotDeleted = " not deleted: ";
constexpr std::string_view kNotChanged = " not changed: ";
constexpr std::string_view kLedgerNotChanged = "ledger not changed: ";
constexpr std::string_view kNoTerminal = "standard input is no terminal to ask at:\n";
constexpr std::string_view kRunWithYes = "run the command again with --yes to write it";
constexpr std::string_view kChangedMeanwhile =
    "the ledger was changed by someone else meanwhile; run the command again";

/// A change as it is shown and then made.
struct Proposal {
  std::string heading;            ///< what is changed, ending in ":"
  std::vector<std::string> gone;  ///< the lines the change takes away
  std::vector<std::string> come;  ///< the lines it puts in their place
  std::string alert;              ///< the entry dialogue's alert, shown before the question
  /// Makes the change of the ledger's bytes as they are then, which begin
  /// with the bytes it was shown for.
  storage::Rewriter rewrite;
  storage::UndoCopy undo_copy = storage::UndoCopy::keep;
  /// Makes the change in a way of its own, in place of `rewrite`.
  std::function<storage::Changed()> make;
};

std::string entry_label(std::size_t number) { return std::string(kEntryLabel) + std::to_string(number); }

std::string entry_heading(std::size_t number, const std::string& full_address) {
  std::string heading(kEntryHeading);
  heading.append(std::to_string(number)).append(kHeadingOf).append(full_address).append(kHeadingEnd);
  return heading;
}

void append_lines(std::string& text, std::string_view label, const std::vector<std::string>& lines) {
  if (lines.empty()) text.append(label).append(kNoLine).push_back('\n');
  for (const std::string& line : lines) text.append(label).append(line).push_back('\n');
}

std::string shown(const Proposal& proposal) {
  std::string text = proposal.heading;
  text.push_back('\n');
  append_lines(text, kBefore, proposal.gone);
  append_lines(text, kAfter, proposal.come);
  return text;
}

/// The answer typed at the question: true for yes; none when input ended.
std::optional<bool> answer(platform::Console& console) {
  std::string typed;
  for (;;) {
    const std::optional<char> c = console.read_char();
    if (!c) return std::nullopt;
    if (*c == '\n') break;
    typed.push_back(*c);
  }
  const std::size_t first = typed.find_first_not_of(" \t");
  return first != std::string::npos && (typed[first] == 'Y' || typed[first] == 'y');
}

/// The change not done, for want of doing `what` to the file at `address`.
platform::Failure failure(std::string_view not_done, std::string_view what, const std::string& address,
                          std::error_code reason) {
  return {.doing = std::string(not_done).append(what), .address = address, .reason = reason};
}

/// The change not done, as the command refuses it.
platform::Failure refusal(std::string_view not_done, std::string_view problem) {
  return {.doing = std::string(not_done).append(problem)};
}

/// Why a change as made failed; none where it was made.
std::optional<platform::Failure> failure_of(const storage::Changed& changed, const std::string& full_address,
                                            std::string_view not_done) {
  switch (changed.result) {
    case storage::ChangeResult::done:
      return std::nullopt;
    case storage::ChangeResult::refused:
      return refusal(not_done, changed.problem);
    case storage::ChangeResult::cannot_open:
      return failure(not_done, kCannotOpen, full_address, changed.reason);
    case storage::ChangeResult::cannot_read:
      return failure(not_done, kCannotRead, full_address, changed.reason);
    case storage::ChangeResult::cannot_keep:
      return failure(not_done, kCannotKeepCopy, storage::undo_copy_address(full_address), changed.reason);
    case storage::ChangeResult::cannot_write:
      return failure(not_done, kCannotWrite, full_address, changed.reason);
  }
  return failure(not_done, kCannotWrite, full_address, changed.reason);
}

/// The exit status of a change as made, after its message where it failed.
int change_made(platform::Console& console, const storage::Changed& changed, const std::string& full_address,
                std::string_view not_done) {
  if (const std::optional<platform::Failure> failed = failure_of(changed, full_address, not_done)) {
    return report_failure(console, *failed);
  }
  return kDone;
}

/// Shows the change and asks for it where it must be asked for, then makes
/// it: by its own `make` where it has one, else of the ledger's bytes as they
/// are by then, which must still begin with `seen`.
int make_change(platform::Console& console, platform::FileSystem& files, const std::string& full_address,
                const std::string& seen, const Proposal& proposal, bool yes, std::string_view not_done) {
  const std::string display = shown(proposal);
  if (!yes) {
    if (!console.input_is_terminal()) {
      return report_failure(console, refusal(not_done, std::string(kNoTerminal) + display + std::string(kRunWithYes)));
    }
    console.write(proposal.alert);
    console.write(display);
    console.write(kQuestion);
    console.flush();
    const std::optional<bool> given = answer(console);
    if (!given) return kDone;  // input ended: nothing is written
    if (!*given) {
      console.write(kNothingChanged);
      console.flush();
      return kDone;
    }
  } else {
    console.write(display);
    console.flush();
  }

  const storage::Changed changed =
      proposal.make ? proposal.make()
                    : storage::change_ledger(
                          files, full_address,
                          [&](std::string_view now) -> storage::Rewrite {
                            if (!now.starts_with(seen)) return {{}, std::string(kChangedMeanwhile)};
                            return proposal.rewrite(now);
                          },
                          proposal.undo_copy);
  return change_made(console, changed, full_address, not_done);
}

/// Why there is no ledger file to change at `full_address`; none where
/// there is one.
std::optional<platform::Failure> no_ledger_to_change(platform::FileSystem& files, const std::string& full_address,
                                                     std::string_view not_done) {
  if (std::optional<platform::Failure> missing = no_ledger_file_at(files, full_address)) {
    return platform::told_after(not_done, std::move(*missing));
  }
  return std::nullopt;
}

/// The ledger's stored bytes, or why they cannot be read.
platform::Result<std::string> read_ledger(platform::FileSystem& files, const std::string& full_address,
                                          std::string_view not_done) {
  if (std::optional<platform::Failure> missing = no_ledger_to_change(files, full_address, not_done)) return *missing;
  platform::Result<std::string> bytes = storage::read_stored_ledger(files, full_address);
  if (!bytes) return platform::told_after(not_done, bytes.failure());
  return bytes;
}

std::string no_such_entry(std::size_t number, std::size_t count, const std::string& full_address) {
  std::string problem(kNoEntry);
  problem.append(entry_label(number)).append(kNoEntryIn).append(full_address).append(kItHolds);
  problem.append(std::to_string(count)).append(count == 1 ? kOneEntry : kEntries);
  return problem;
}

/// Entry `number` of `stored`, or why there is none.
platform::Result<StoredLine> find_entry(std::string_view stored, std::size_t number, const std::string& full_address) {
  const std::vector<StoredLine> entries = numbered_entries(stored);
  if (number == 0 || number > entries.size()) {
    return platform::Failure{.doing = no_such_entry(number, entries.size(), full_address)};
  }
  return entries[number - 1];
}

/// A rewrite of entry `number`, which must still read `line`.
storage::Rewriter rewrite_entry(std::size_t number, std::string line, const std::string& full_address,
                                std::optional<std::string> replacement) {
  return [number, line = std::move(line), full_address, replacement = std::move(replacement)](
             std::string_view now) -> storage::Rewrite {
    const platform::Result<StoredLine> entry = find_entry(now, number, full_address);
    if (!entry) return {{}, entry.failure().doing};
    if (text_of(now, *entry) != line) return {{}, std::string(kChangedMeanwhile)};
    return {replacement ? with_line_replaced(now, *entry, *replacement) : without_line(now, *entry), {}};
  };
}

/// The lines of `stored`, each with its line end.
std::vector<std::string_view> whole_lines(std::string_view stored) {
  std::vector<std::string_view> lines;
  while (!stored.empty()) {
    const std::size_t end = stored.find('\n');
    const std::size_t length = end == std::string_view::npos ? stored.size() : end + 1;
    lines.push_back(stored.substr(0, length));
    stored.remove_prefix(length);
  }
  return lines;
}

/// A line without its line end.
std::string text_line(std::string_view line) {
  if (line.ends_with('\n')) line.remove_suffix(line.ends_with("\r\n") ? 2 : 1);
  return std::string(line);
}

/// The lines where `now` and `restored` differ, once the lines both begin and
/// end with are left out.
void differing_lines(std::string_view now, std::string_view restored, Proposal& proposal) {
  const std::vector<std::string_view> from = whole_lines(now);
  const std::vector<std::string_view> to = whole_lines(restored);
  std::size_t first = 0;
  while (first < from.size() && first < to.size() && from[first] == to[first]) ++first;
  std::size_t from_end = from.size();
  std::size_t to_end = to.size();
  while (from_end > first && to_end > first && from[from_end - 1] == to[to_end - 1]) {
    --from_end;
    --to_end;
  }
  for (std::size_t i = first; i < from_end; ++i) proposal.gone.push_back(text_line(from[i]));
  for (std::size_t i = first; i < to_end; ++i) proposal.come.push_back(text_line(to[i]));
}

/// The alert lines of a refusal: the indented lines of its details.
std::string alert_of(std::string_view problem) {
  std::string alert;
  for (const std::string_view line : whole_lines(problem)) {
    if (line.starts_with(kDetailIndent)) alert.append(text_line(line).substr(kDetailIndent.size())).push_back('\n');
  }
  return alert;
}

/// Undoes lines added at the end, as an import adds them, without reading
/// the ledger whole: they are shown as `differing_lines` shows any change.
int undo_appended(platform::Console& console, platform::FileSystem& files, const std::string& full_address,
                  const storage::AppendedLines& appended, bool yes) {
  const std::string not_done(kLedgerNotChanged);
  if (appended.result != storage::ChangeResult::done) {
    storage::Changed failed;
    failed.result = appended.result;
    failed.reason = appended.reason;
    failed.problem = appended.problem;
    return change_made(console, failed, full_address, not_done);
  }
  Proposal proposal;
  proposal.heading = std::string(kUndoHeading) + full_address + std::string(kHeadingEnd);
  differing_lines(appended.line_start + appended.added + appended.since, appended.line_start + appended.since,
                  proposal);
  proposal.make = [&files, &full_address, &appended] {
    return storage::undo_appended_lines(files, full_address, [&appended](const storage::AppendedLines& now) {
      if (!now.problem.empty()) return now.problem;
      if (now.line_start != appended.line_start || now.added != appended.added || now.since != appended.since) {
        return std::string(kChangedMeanwhile);
      }
      return std::string();
    });
  };
  return make_change(console, files, full_address, {}, proposal, yes, not_done);
}

/// A change of one entry, as delete and edit make it.
struct EntryChange {
  bool yes = false;
  std::string not_done = {};                    ///< "entry 2 not deleted: "
  std::optional<std::string> replacement = {};  ///< the entry's new line; none to delete it
  std::string alert = {};                       ///< the entry dialogue's alert for the new line
};

/// Reads the ledger, finds entry `number` and makes the change of it.
int change_entry(platform::Console& console, platform::FileSystem& files, const std::string& full_address,
                 std::size_t number, EntryChange change) {
  const platform::Result<std::string> stored = read_ledger(files, full_address, change.not_done);
  if (!stored) return report_failure(console, stored.failure());
  const platform::Result<StoredLine> entry = find_entry(*stored, number, full_address);
  if (!entry) return report_failure(console, platform::told_after(change.not_done, entry.failure()));

  Proposal proposal;
  proposal.heading = entry_heading(number, full_address);
  proposal.gone.emplace_back(text_of(*stored, *entry));
  if (change.replacement) proposal.come.push_back(*change.replacement);
  proposal.alert = std::move(change.alert);
  proposal.rewrite = rewrite_entry(number, proposal.gone.front(), full_address, std::move(change.replacement));
  return make_change(console, files, full_address, *stored, proposal, change.yes, change.not_done);
}

}  // namespace

int list_entries(platform::Console& console, platform::FileSystem& files, const std::string& full_address) {
  if (std::optional<platform::Failure> missing = no_ledger_file_at(files, full_address)) {
    return report_failure(console, *missing);
  }
  // Read as text, which needs no right to write: its lines and their
  // numbers are those of the stored bytes.
  const platform::Opened<platform::InputFile> opened = files.open_for_reading(full_address);
  std::error_code error = opened.error;
  std::string stored;
  if (opened.file) stored = storage::load_whole_file(*opened.file, &error);
  if (error) return report_failure(console, unreadable(full_address, error));
  std::string listing;
  std::size_t number = 0;
  for (const StoredLine& entry : numbered_entries(stored)) {
    listing.append(std::to_string(++number)).push_back('\t');
    listing.append(text_of(stored, entry)).push_back('\n');
  }
  console.write(listing);
  console.flush();
  return kDone;
}

int delete_entry(platform::Console& console, platform::FileSystem& files, const std::string& full_address,
                 std::size_t number, bool yes) {
  return change_entry(console, files, full_address, number,
                      {.yes = yes, .not_done = entry_label(number) + std::string(kNotDeleted)});
}

int edit_entry(platform::Console& console, platform::FileSystem& files, const std::string& full_address,
               std::size_t number, std::string_view date, std::string_view description, std::string_view amount,
               bool yes) {
  EntryChange change{.yes = yes, .not_done = entry_label(number) + std::string(kNotChanged)};
  // Dates as people type them, as add takes them.
  const platform::CalendarDay today = platform::local_today();
  CheckedEntry checked = check_entry(date, description, amount, false, today);
  if (checked.line.empty()) {
    // Refused, or only asked to confirm: at a terminal the question is asked
    // here, with the dialogue's alert.
    CheckedEntry confirmed = check_entry(date, description, amount, true, today);
    if (confirmed.line.empty() || (!yes && !console.input_is_terminal())) {
      return report_failure(console, refusal(change.not_done, checked.problem));
    }
    change.alert = alert_of(checked.problem);
    checked = std::move(confirmed);
  }
  change.replacement = std::move(checked.line);
  return change_entry(console, files, full_address, number, std::move(change));
}

int undo_last_change(platform::Console& console, platform::FileSystem& files, const std::string& full_address,
                     bool yes) {
  const std::string not_done(kLedgerNotChanged);
  if (std::optional<platform::Failure> missing = no_ledger_to_change(files, full_address, not_done)) {
    return report_failure(console, *missing);
  }
  if (const std::optional<storage::AppendedLines> appended = storage::appended_lines_to_undo(files, full_address)) {
    return undo_appended(console, files, full_address, *appended, yes);
  }
  const platform::Result<std::string> stored = read_ledger(files, full_address, not_done);
  if (!stored) return report_failure(console, stored.failure());
  const storage::Rewrite plan = storage::plan_undo(files, full_address, *stored);
  if (!plan.problem.empty()) return report_failure(console, refusal(not_done, plan.problem));

  Proposal proposal;
  proposal.heading = std::string(kUndoHeading) + full_address + std::string(kHeadingEnd);
  differing_lines(*stored, plan.after, proposal);
  proposal.undo_copy = storage::UndoCopy::spend;
  proposal.rewrite = [&files, &full_address](std::string_view now) {
    return storage::plan_undo(files, full_address, now);
  };
  return make_change(console, files, full_address, *stored, proposal, yes, not_done);
}

}  // namespace inkwick::cli
