// Changes to a ledger that can be taken back. A change rewrites the whole
// ledger in one step under its append lock, so that an entry appended at the
// same time lands before or after it, never inside it or lost. Before the
// ledger is replaced, an undo copy beside it keeps what the ledger held before
// and after the change; `undo` puts the first back and keeps whatever was
// appended after the second. For lines added at the end, as an import adds
// them, the undo copy keeps only the ledger's size and check value before
// and after them.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/file_system.h"

namespace inkwick::storage {

/// Where the undo copy of the ledger at `full_address` is kept: a hidden file
/// beside it, ".NAME.undo", which no list of ledgers shows.
std::string undo_copy_address(const std::string& full_address);

/// What a change makes of a ledger's stored bytes: the new bytes, or why the
/// change is refused.
struct Rewrite {
  std::string after;
  std::string problem;  ///< empty when the change can be made
};
using Rewriter = std::function<Rewrite(std::string_view before)>;

enum class ChangeResult {
  done,
  refused,        ///< the rewriter or the undo copy said no; `problem` tells why
  cannot_open,    ///< the ledger could not be opened or locked
  cannot_read,
  cannot_keep,    ///< the undo copy could not be written
  cannot_write,   ///< the new ledger could not be put in place
};

/// How a change went. Whatever failed, the ledger is as it was.
struct Changed {
  ChangeResult result = ChangeResult::done;
  std::error_code reason;  ///< the system's reason for a failure
  std::string problem;     ///< for `refused`
  std::string before;      ///< the stored bytes the change was made to
  std::string after;       ///< the stored bytes put in their place
};

/// Whether the undo copy is kept for the change, or the change is the undo
/// and spends it.
enum class UndoCopy { keep, spend };

/// Every stored byte of the ledger, read under its append lock so that no
/// append is seen half written; or why the ledger could not be opened and
/// read so.
platform::Result<std::string> read_stored_ledger(platform::FileSystem& files, const std::string& full_address);

/// Under the ledger's append lock: reads its stored bytes, asks `rewrite` for
/// the new ones, keeps the undo copy (or removes it, for an undo), and puts
/// the new bytes in place in one step.
Changed change_ledger(platform::FileSystem& files, const std::string& full_address, const Rewriter& rewrite,
                      UndoCopy undo_copy = UndoCopy::keep);

/// What an append adds to a ledger, or why it is refused.
struct Addition {
  std::string text;     ///< lines, each ending in "\n" (stored as text mode stores it); empty for none
  std::string problem;  ///< empty when the lines can be added
};

/// An append decided from what the ledger holds under its append lock.
struct AppendPlan {
  /// Handed the ledger's text as text mode reads it, piece by piece, in
  /// order; a last line without a line end gets one.
  std::function<void(std::string_view text)> read;
  /// Then asked, once, what to add.
  std::function<Addition()> finish;
};

/// Under the ledger's append lock: reads the ledger through `plan`, keeps
/// the undo copy of the lines it adds, and adds them in one step (see
/// platform::RewritableFile::replace_stored_end). Nothing to add changes nothing,
/// the undo copy neither. The result's `before` and `after` stay empty.
Changed append_to_ledger(platform::FileSystem& files, const std::string& full_address, const AppendPlan& plan);

/// The last change where it added lines at the end (an import): what the
/// ledger holds around them, as undo finds it.
struct AppendedLines {
  /// cannot_open or cannot_read, with `reason`; refused, with `problem`,
  /// where undo cannot take the lines back.
  ChangeResult result = ChangeResult::done;
  std::error_code reason;
  std::string problem;
  std::string line_start;  ///< the bytes of the line the change added to, up to where it did
  std::string added;       ///< the bytes the change added
  std::string since;       ///< the bytes appended after them since
};

/// Whether the last recorded change added lines at the end; then what the
/// ledger holds around them, read a piece at a time under its append lock,
/// never held whole.
std::optional<AppendedLines> appended_lines_to_undo(platform::FileSystem& files, const std::string& full_address);

/// Takes the lines of the last recorded change back, keeping those
/// appended after them, in one step under the ledger's append lock (the
/// ledger cut back where nothing came after them), and spends the undo
/// copy; only where `still` finds nothing against it in what the ledger
/// then holds (it returns why not).
Changed undo_appended_lines(platform::FileSystem& files, const std::string& full_address,
                            const std::function<std::string(const AppendedLines& now)>& still);

/// Records that the ledger went from `before` to `after` (stored bytes), so
/// that `undo` can take the change back. For a change made by other means
/// than change_ledger, such as an append of many entries: called before the
/// ledger is changed. Where the ledger does not end up holding `after` (plus
/// any entries appended later), undo refuses.
std::error_code record_change_for_undo(platform::FileSystem& files, const std::string& full_address,
                                       std::string_view before, std::string_view after);

/// What undoing the last recorded change makes of the ledger holding `now`:
/// what it held before the change, followed by whatever was appended after
/// it. Refused with the reason when there is nothing to undo or the ledger
/// was changed in other ways since.
Rewrite plan_undo(platform::FileSystem& files, const std::string& full_address, std::string_view now);

}  // namespace inkwick::storage
