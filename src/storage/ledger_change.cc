#include "storage/ledger_change.h"

#include <charconv>
#include <cstddef>
#include <utility>

#include "storage/whole_file_loader.h"

namespace inkwick::storage {
namespace {

/// The undo copy: this line, the sizes of the ledger before and after the
/// change, then both, byte for byte, and a line feed. It is written and read
/// in text mode, which gives back exactly the bytes it was given, line ends
/// and all; the last line feed stands where a read adds one to a last line
/// without it.
constexpr std::string_view kUndoCopyStart = "inkwick undo copy\n";
constexpr std::string_view kUndoCopyPrefix = ".";
constexpr std::string_view kUndoCopySuffix = ".undo";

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

std::string undo_copy_text(std::string_view before, std::string_view after) {
  std::string text(kUndoCopyStart);
  text.append(std::to_string(before.size())).append(" ").append(std::to_string(after.size())).append("\n");
  text.append(before).append(after).push_back('\n');
  return text;
}

/// Reads a size and the character after it from the front of `text`.
bool take_size(std::string_view& text, char after, std::size_t& size) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
  if (error != std::errc() || end == text.data() + text.size() || *end != after) return false;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()) + 1);
  return true;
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

}  // namespace

std::string undo_copy_address(const std::string& full_address) {
  const std::size_t name = full_address.find_last_of("\\/:") + 1;  // npos + 1 == 0
  std::string copy = full_address.substr(0, name);
  copy.append(kUndoCopyPrefix).append(full_address.substr(name)).append(kUndoCopySuffix);
  return copy;
}

std::error_code read_stored_ledger(platform::FileSystem& files, const std::string& full_address,
                                   std::string& bytes) {
  const platform::Opened<platform::RewritableFile> opened = files.open_for_rewriting(full_address);
  if (!opened.file) return opened.error;
  return opened.file->read_stored(bytes);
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
