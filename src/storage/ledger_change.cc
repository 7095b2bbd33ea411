#include "storage/ledger_change.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>

#include "platform/text_mode.h"
#include "storage/read_ahead.h"
#include "storage/whole_file_loader.h"
#include "text/stored_check.h"

namespace inkwick::storage {
namespace {

using text::check_of;
using text::check_text;
using text::StoredCheck;

/// The undo copy: this line, the sizes of the ledger before and after the
/// change, then both, byte for byte, and a line feed. It is written and read
/// in text mode, which gives back exactly the bytes it was given, line ends
/// and all; the last line feed stands where a read adds one to a last line
/// without it.
constexpr std::string_view kUndoCopyStart = "inkwick undo copy\n";
/// The undo copy of lines added at the end: this line, then the ledger's
/// size before them, their size, and the check values (text/stored_check.h)
/// of the ledger before and after them, on one line.
constexpr std::string_view kUndoAppendStart = "inkwick undo append\n";
constexpr std::string_view kUndoCopyPrefix = ".";
constexpr std::string_view kUndoCopySuffix = ".undo";
/// What failed where a ledger could not be opened and read to be changed.
constexpr std::string_view kCannotOpen = "cannot open";

constexpr std::string_view kNothingToUndo = "nothing to undo";
constexpr std::string_view kChangeNotThere = "nothing to undo: the ledger does not hold its last change";
constexpr std::string_view kChangedSince =
    "the ledger was changed since its last change by more than entries added at its end, "
    "which undo would lose";
constexpr std::string_view kDamagedCopy = "the undo copy is damaged: ";

struct UndoRecord {
  std::string before;
  std::string after;
};

/// What the undo copy of lines added at the end keeps: every size in stored
/// bytes.
struct AppendRecord {
  std::uint64_t size_before = 0;
  std::uint64_t size_added = 0;
  std::uint64_t check_before = 0;
  std::uint64_t check_after = 0;
};

std::string undo_copy_text(std::string_view before, std::string_view after) {
  std::string text(kUndoCopyStart);
  text.append(std::to_string(before.size())).append(" ").append(std::to_string(after.size())).append("\n");
  text.append(before).append(after).push_back('\n');
  return text;
}

std::string append_record_text(const AppendRecord& record) {
  std::string text(kUndoAppendStart);
  text.append(std::to_string(record.size_before)).append(" ").append(std::to_string(record.size_added));
  text.append(" ").append(check_text(record.check_before)).append(" ").append(check_text(record.check_after));
  text.push_back('\n');
  return text;
}

/// Reads a number, in `base`, and the character after it from the front of
/// `text`.
template <typename Number>
bool take_size(std::string_view& text, char after, Number& size, int base = 10) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size, base);
  if (error != std::errc() || end == text.data() + text.size() || *end != after) return false;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()) + 1);
  return true;
}

bool parse_append_record(std::string_view text, AppendRecord& record) {
  if (!text.starts_with(kUndoAppendStart)) return false;
  text.remove_prefix(kUndoAppendStart.size());
  return take_size(text, ' ', record.size_before) && take_size(text, ' ', record.size_added) &&
         take_size(text, ' ', record.check_before, 16) && take_size(text, '\n', record.check_after, 16) &&
         text.empty();
}

bool parse_undo_copy(std::string_view text, UndoRecord& record) {
  if (!text.starts_with(kUndoCopyStart)) return false;
  text.remove_prefix(kUndoCopyStart.size());
  std::size_t before = 0;
  std::size_t after = 0;
  if (!take_size(text, ' ', before) || !take_size(text, '\n', after)) return false;
  if (text.size() != before + after + 1 || !text.ends_with('\n')) return false;
  record.before = text.substr(0, before);
  record.after = text.substr(before, after);
  return true;
}

/// The text of the undo copy at `copy`; false when there is none.
bool read_undo_copy(platform::FileSystem& files, const std::string& copy, std::string& text,
                    std::error_code& error) {
  platform::Opened<platform::InputFile> opened = files.open_for_reading(copy);
  if (!opened.file) {
    if (opened.error != std::errc::no_such_file_or_directory) error = opened.error;
    return false;
  }
  text = load_whole_file(*opened.file, &error);
  return !error;
}

Changed failed(ChangeResult result, std::error_code reason, Changed changed = {}) {
  changed.result = result;
  changed.reason = reason;
  return changed;
}

/// Puts a file holding `text` at `path` in one step, in place of whatever
/// file stands there.
std::error_code replace_holding(platform::FileSystem& files, const std::string& path, std::string_view text) {
  const platform::Opened<platform::NewFile> prepared = files.prepare_replacement(path, text);
  if (!prepared.file) return prepared.error;
  return prepared.file->place().error;
}

/// Why undo cannot take back the lines `record` tells of from a ledger of
/// `size` bytes, whose check values at the sizes before and after them are
/// given (each where the ledger is that long); empty when it can.
std::string append_undo_problem(const AppendRecord& record, std::uint64_t size, std::uint64_t check_before,
                                std::uint64_t check_after) {
  const std::uint64_t end = record.size_before + record.size_added;
  if (size >= end && check_after == record.check_after) return {};
  // As after a stop between the undo copy and the ledger.
  if (size == record.size_before && check_before == record.check_before) return std::string(kChangeNotThere);
  return std::string(kChangedSince);
}

/// Undoing lines added at the end: the ledger without them, keeping what
/// was appended after them.
Rewrite undo_append(const AppendRecord& record, std::string_view now) {
  const std::uint64_t end = record.size_before + record.size_added;
  const std::uint64_t check_before = now.size() == record.size_before ? check_of(now) : 0;
  const std::uint64_t check_after = now.size() >= end ? check_of(now.substr(0, static_cast<std::size_t>(end))) : 0;
  std::string problem = append_undo_problem(record, now.size(), check_before, check_after);
  if (!problem.empty()) return {{}, std::move(problem)};
  std::string restored(now.substr(0, static_cast<std::size_t>(record.size_before)));
  restored.append(now.substr(static_cast<std::size_t>(end)));
  return {std::move(restored), {}};
}

/// What the ledger open at `file` holds around the lines `record` tells of,
/// read a piece at a time from its start: never held whole.
std::error_code read_around(platform::RewritableFile& file, const AppendRecord& record, AppendedLines& around) {
  constexpr std::size_t kPiece = 1 << 16;
  const auto buffer = std::make_unique_for_overwrite<char[]>(kPiece);
  const std::uint64_t before = record.size_before;
  const std::uint64_t end = before + record.size_added;
  StoredCheck check;
  std::uint64_t check_before = before == 0 ? check.value() : 0;
  std::uint64_t check_after = 0;
  for (;;) {
    const platform::ReadResult got = file.read_stored_piece({buffer.get(), kPiece});
    if (got.error) return got.error;
    if (got.size == 0) break;
    for (std::string_view piece(buffer.get(), got.size); !piece.empty();) {
      const std::uint64_t at = check.size();
      const std::uint64_t boundary = at < before ? before : at < end ? end : at + piece.size();
      const auto length = static_cast<std::size_t>(std::min<std::uint64_t>(boundary - at, piece.size()));
      const std::string_view part = piece.substr(0, length);
      piece.remove_prefix(part.size());
      check.add(part);
      if (at >= end) {
        around.since.append(part);
      } else if (at >= before) {
        around.added.append(part);
      } else if (const std::size_t line_end = part.rfind('\n'); line_end != std::string_view::npos) {
        around.line_start.assign(part.substr(line_end + 1));
      } else {
        around.line_start.append(part);
      }
      if (check.size() == before) check_before = check.value();
      if (check.size() == end) check_after = check.value();
    }
  }
  around.problem = append_undo_problem(record, check.size(), check_before, check_after);
  return {};
}

/// The undo copy at `copy` where it tells of lines added at the end, with
/// its text; none where it tells of another change or there is none.
std::optional<AppendRecord> append_record_at(platform::FileSystem& files, const std::string& copy, std::string& text,
                                             std::error_code& error) {
  AppendRecord record;
  if (!read_undo_copy(files, copy, text, error) || !parse_append_record(text, record)) return std::nullopt;
  return record;
}

/// The ledger's text as text mode reads it, from a file held open to be
/// rewritten, with the check value of its stored bytes taken on the way.
class CheckedText final : public platform::TextModeInputFile {
 public:
  explicit CheckedText(platform::RewritableFile& file) : file_(file) {}

  [[nodiscard]] const StoredCheck& check() const { return check_; }

 protected:
  platform::ReadResult read_stored(std::span<char> buffer) override {
    const platform::ReadResult got = file_.read_stored_piece(buffer);
    check_.add({buffer.data(), got.size});
    return got;
  }

 private:
  platform::RewritableFile& file_;
  StoredCheck check_;
};

}  // namespace

std::string undo_copy_address(const std::string& full_address) {
  const std::size_t name = full_address.find_last_of("\\/:") + 1;  // npos + 1 == 0
  std::string copy = full_address.substr(0, name);
  copy.append(kUndoCopyPrefix).append(full_address.substr(name)).append(kUndoCopySuffix);
  return copy;
}

platform::Result<std::string> read_stored_ledger(platform::FileSystem& files, const std::string& full_address) {
  const platform::Opened<platform::RewritableFile> opened = files.open_for_rewriting(full_address);
  std::error_code error = opened.error;
  std::string bytes;
  if (opened.file) error = opened.file->read_stored(bytes);
  if (error) return platform::Failure{.doing = std::string(kCannotOpen), .address = full_address, .reason = error};
  return bytes;
}

Changed change_ledger(platform::FileSystem& files, const std::string& full_address, const Rewriter& rewrite,
                      UndoCopy undo_copy) {
  Changed changed;
  const platform::Opened<platform::RewritableFile> opened = files.open_for_rewriting(full_address);
  if (!opened.file) return failed(ChangeResult::cannot_open, opened.error);
  if (const std::error_code error = opened.file->read_stored(changed.before)) {
    return failed(ChangeResult::cannot_read, error);
  }
  Rewrite rewritten = rewrite(changed.before);
  if (!rewritten.problem.empty()) {
    changed.result = ChangeResult::refused;
    changed.problem = std::move(rewritten.problem);
    return changed;
  }
  changed.after = std::move(rewritten.after);

  // The copy kept so far, put back should the ledger not be replaced.
  const std::string copy = undo_copy_address(full_address);
  std::string earlier;
  std::error_code error;
  const bool had_copy = read_undo_copy(files, copy, earlier, error);
  if (error) return failed(ChangeResult::cannot_keep, error, std::move(changed));
  error = undo_copy == UndoCopy::keep ? replace_holding(files, copy, undo_copy_text(changed.before, changed.after))
                                      : files.remove_file(copy);
  if (error) return failed(ChangeResult::cannot_keep, error, std::move(changed));

  if ((error = opened.file->replace_stored(changed.after))) {
    if (had_copy) {
      static_cast<void>(replace_holding(files, copy, earlier));
    } else {
      static_cast<void>(files.remove_file(copy));
    }
    return failed(ChangeResult::cannot_write, error, std::move(changed));
  }
  return changed;
}

Changed append_to_ledger(platform::FileSystem& files, const std::string& full_address, const AppendPlan& plan) {
  const platform::Opened<platform::RewritableFile> opened = files.open_for_rewriting(full_address);
  if (!opened.file) return failed(ChangeResult::cannot_open, opened.error);
  CheckedText text(*opened.file);
  if (const std::error_code error = for_each_piece_reading_ahead(text, plan.read)) {
    return failed(ChangeResult::cannot_read, error);
  }
  Addition addition = plan.finish();
  Changed changed;
  if (!addition.problem.empty()) {
    changed.result = ChangeResult::refused;
    changed.problem = std::move(addition.problem);
    return changed;
  }
  if (addition.text.empty()) return changed;

  const std::string added = platform::to_stored_text(addition.text);
  addition.text = std::string();
  StoredCheck after = text.check();
  after.add(added);
  const std::string record = append_record_text(
      {text.check().size(), added.size(), text.check().value(), after.value()});
  // The undo copy is put in place once the new ledger is written and
  // flushed, right before it takes the ledger's place: where writing it
  // fails (a full disk), the undo copy kept so far stays as it was. Where
  // only the last step fails, which is rare, no undo copy is left.
  const std::string copy = undo_copy_address(full_address);
  std::error_code not_kept;
  bool kept = false;
  const std::error_code error = opened.file->replace_stored_end(text.check().size(), added, [&] {
    not_kept = replace_holding(files, copy, record);
    kept = !not_kept;
    return not_kept;
  });
  if (not_kept) return failed(ChangeResult::cannot_keep, not_kept);
  if (error) {
    // Only the copy of this append, which the ledger does not hold.
    if (kept) static_cast<void>(files.remove_file(copy));
    return failed(ChangeResult::cannot_write, error);
  }
  return changed;
}

std::optional<AppendedLines> appended_lines_to_undo(platform::FileSystem& files, const std::string& full_address) {
  std::string text;
  std::error_code error;
  const std::optional<AppendRecord> record = append_record_at(files, undo_copy_address(full_address), text, error);
  if (!record) return std::nullopt;
  AppendedLines around;
  const platform::Opened<platform::RewritableFile> opened = files.open_for_rewriting(full_address);
  if (!opened.file) {
    around.result = ChangeResult::cannot_open;
    around.reason = opened.error;
  } else if ((around.reason = read_around(*opened.file, *record, around))) {
    around.result = ChangeResult::cannot_read;
  } else if (!around.problem.empty()) {
    around.result = ChangeResult::refused;
  }
  return around;
}

Changed undo_appended_lines(platform::FileSystem& files, const std::string& full_address,
                            const std::function<std::string(const AppendedLines& now)>& still) {
  const platform::Opened<platform::RewritableFile> opened = files.open_for_rewriting(full_address);
  if (!opened.file) return failed(ChangeResult::cannot_open, opened.error);
  const std::string copy = undo_copy_address(full_address);
  std::string text;
  std::error_code error;
  const std::optional<AppendRecord> record = append_record_at(files, copy, text, error);
  if (error) return failed(ChangeResult::cannot_keep, error);
  AppendedLines now;
  if (!record) {
    now.problem = std::string(kNothingToUndo);
  } else if ((error = read_around(*opened.file, *record, now))) {
    return failed(ChangeResult::cannot_read, error);
  }
  Changed changed;
  std::string problem = still(now);
  if (problem.empty() && !record) problem = kNothingToUndo;
  if (!problem.empty()) {
    changed.result = ChangeResult::refused;
    changed.problem = std::move(problem);
    return changed;
  }
  // The undo copy is spent right before the ledger changes, and put back
  // should the ledger fail to.
  std::error_code not_spent;
  bool spent = false;
  error = opened.file->replace_stored_end(record->size_before, now.since, [&] {
    not_spent = files.remove_file(copy);
    spent = !not_spent;
    return not_spent;
  });
  if (not_spent) return failed(ChangeResult::cannot_keep, not_spent);
  if (error) {
    if (spent) static_cast<void>(replace_holding(files, copy, text));
    return failed(ChangeResult::cannot_write, error);
  }
  return changed;
}

std::error_code record_change_for_undo(platform::FileSystem& files, const std::string& full_address,
                                       std::string_view before, std::string_view after) {
  return replace_holding(files, undo_copy_address(full_address), undo_copy_text(before, after));
}

Rewrite plan_undo(platform::FileSystem& files, const std::string& full_address, std::string_view now) {
  const std::string copy = undo_copy_address(full_address);
  std::string text;
  std::error_code error;
  if (!read_undo_copy(files, copy, text, error)) {
    if (error) return {{}, "cannot read the undo copy " + copy + ": " + error.message()};
    return {{}, std::string(kNothingToUndo)};
  }
  if (AppendRecord appended; parse_append_record(text, appended)) return undo_append(appended, now);
  UndoRecord record;
  if (!parse_undo_copy(text, record)) return {{}, std::string(kDamagedCopy) + copy};
  // A change that took lines off the end leaves a ledger that its old self
  // begins with: one that still holds those lines never got the change.
  if (record.before.size() > record.after.size() && now.starts_with(record.before)) {
    return {{}, std::string(kChangeNotThere)};
  }
  if (!now.starts_with(record.after)) return {{}, std::string(kChangedSince)};
  std::string restored = std::move(record.before);
  restored.append(now.substr(record.after.size()));
  return {std::move(restored), {}};
}

}  // namespace inkwick::storage
