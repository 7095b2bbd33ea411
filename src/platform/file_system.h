// Files, named by Windows paths ("C:\\Program Files\\recentLogs.txt") and
// used in text mode: every "\n" written is stored as "\r\n", and reading
// turns "\r\n" (or a bare "\n") back into "\n". The platform layer is the only
// code that knows how such a path reaches the host's file system.
//
// Only regular files are opened: a folder, a FIFO, a device or a socket at a
// path is refused at once, without waiting on it. Every failure carries the
// system's reason as a std::error_code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/failure.h"

namespace inkwick::platform {

/// What one read gave: `size` bytes of text, 0 at the end of the file. A read
/// that failed gives its reason, and is never taken for the end.
struct ReadResult {
  std::size_t size = 0;
  std::error_code error;
};

/// A file opened for reading, in text mode, or as stored for a reader that
/// does text mode's work itself in its own pass over the bytes.
class InputFile {
 public:
  virtual ~InputFile() = default;

  /// Fills `buffer` with the next text of the file.
  virtual ReadResult read(std::span<char> buffer) = 0;

  /// Fills `buffer` with the next bytes of the file as stored, "\r\n" line
  /// ends and all. A file is read one way or the other, never both.
  virtual ReadResult read_stored(std::span<char> buffer) = 0;
};

/// A file opened for appending, in text mode.
class OutputFile {
 public:
  virtual ~OutputFile() = default;

  /// Writes `text` at the end of the file in one piece and makes it durable
  /// (flushed to the disk) before returning, under the lock that every copy
  /// of the program takes to append (see kLockWaitMilliseconds). Where the
  /// file was replaced by a rewrite while the lock was waited for, the write
  /// goes to the file that now stands at the path. Returns why the
  /// write, the flush or the lock failed; the file then holds none of `text`,
  /// as far as the host allows the part already written to be taken back.
  [[nodiscard]] virtual std::error_code append(std::string_view text) = 0;

  /// The same, but only while the file is still empty, as seen under the
  /// lock; else FileProblem::no_longer_empty and nothing is written.
  [[nodiscard]] virtual std::error_code append_to_empty(std::string_view text) = 0;

  /// Takes the text of this handle's last append off the file again, under
  /// the same lock, so that the file holds what it held before. Only while
  /// that text is still the end of the file: when anything has been
  /// appended after it, nothing changes (FileProblem::appended_since).
  [[nodiscard]] virtual std::error_code take_back_last_append() = 0;
};

/// How a new file was put at its address.
struct Placed {
  /// The new file stands at its address. `error` may still be set: the file
  /// is there, but its folder could not be flushed to the disk.
  bool in_place = false;
  std::error_code error;
};

/// A new file written whole and flushed to the disk, not yet at its address.
/// Where the host allows it, it has no name at all until it is placed; a
/// program stopped meanwhile leaves nothing behind. Dropped unplaced, it is
/// gone.
class NewFile {
 public:
  virtual ~NewFile() = default;

  /// Puts the file at its address in one step: as a new file, only where no
  /// file stands there (else std::errc::file_exists, and what stands there
  /// is untouched); as a replacement, in place of whatever file stands
  /// there, which `path` holds whole until then. Then flushes the folder.
  [[nodiscard]] virtual Placed place() = 0;

  /// Removes a placed new file from its address again, under the lock that
  /// appends take, while it is still this file holding only what was
  /// written; else FileProblem::appended_since and it stays.
  [[nodiscard]] virtual std::error_code take_back() = 0;
};

/// A ledger opened to be rewritten whole: from its open until it is
/// destroyed it holds the lock that appends take (see kLockWaitMilliseconds),
/// so no append lands while it is read and replaced. Its bytes are the stored
/// ones, untouched by text mode, so that every line end stays as it is.
class RewritableFile {
 public:
  virtual ~RewritableFile() = default;

  /// Every stored byte of the file.
  [[nodiscard]] virtual std::error_code read_stored(std::string& bytes) = 0;

  /// The next stored bytes of the file, from where the last read ended (its
  /// start, at first); 0 at its end. For a file read a piece at a time.
  [[nodiscard]] virtual ReadResult read_stored_piece(std::span<char> buffer) = 0;

  /// Swaps the file for a new one holding exactly `bytes`, in one step: a new
  /// file is written beside it and flushed, then renamed over it (the same
  /// replace as prepare_replacement), so that the path holds the old file whole
  /// or the new one whole. An append that waited for the lock then goes to
  /// the new file.
  [[nodiscard]] virtual std::error_code replace_stored(std::string_view bytes) = 0;

  /// Swaps the file for one holding its first `kept` stored bytes, then
  /// `bytes`, in one step: a new file holding a copy of those and then
  /// `bytes` is written beside it, flushed and renamed over it, as by
  /// replace_stored. (Lines appended in place can be cut short by a program
  /// stopped in the middle of the write; this leaves the old file whole or
  /// the new one whole.) Where `bytes` is empty, the file is cut to `kept` in
  /// place instead, which is one step too. `before_placing` is called once the
  /// new file is written and flushed, right before it takes the file's place
  /// (or the file is cut); its error stops there, the file as it was. Where
  /// the host renames over no open file, `bytes` are then written into the
  /// file itself at `kept`, which ends there, in one durable write; should
  /// the write fail where it only added, what it added is taken off again.
  [[nodiscard]] virtual std::error_code replace_stored_end(std::uint64_t kept, std::string_view bytes,
                                                           const std::function<std::error_code()>& before_placing) = 0;
};

/// A file opened, or why it was not.
template <typename File>
struct Opened {
  std::unique_ptr<File> file;  ///< null when it could not be opened
  std::error_code error;       ///< why not
};

/// What stands at a path.
enum class FileState {
  absent,      ///< nothing, though the folder may be missing too
  empty,       ///< a regular file of no bytes
  holds_text,  ///< a regular file of one byte or more
  unusable,    ///< something that cannot be looked at or is no regular file
};

struct Probe {
  FileState state = FileState::absent;
  std::error_code error;  ///< set for `unusable` and for a failed look
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  /// Opens an existing regular file for reading.
  virtual Opened<InputFile> open_for_reading(const std::string& path) = 0;

  /// Writes a new file holding `text` (stored in text mode) for `path`, to
  /// be placed there later without replacing anything: the file never stands
  /// at `path` without all of `text`, durably. Before it, removes what
  /// copies of the program that are no longer running left of such files in
  /// that folder.
  virtual Opened<NewFile> prepare_new_file(const std::string& path, std::string_view text) = 0;

  /// The same, for a file that replaces whatever file stands at `path` when
  /// placed: `path` holds either the old file whole or the new one whole.
  /// Only for an explicit "replace it". Where `path` is a link, the file it
  /// leads to is replaced.
  virtual Opened<NewFile> prepare_replacement(const std::string& path, std::string_view text) = 0;

  /// Opens an existing regular file to be rewritten, waiting for the append
  /// lock as an append does; the lock is taken on the file the path names
  /// once it is held.
  virtual Opened<RewritableFile> open_for_rewriting(const std::string& path) = 0;

  /// Removes the file at `path` durably; nothing standing there is no failure.
  [[nodiscard]] virtual std::error_code remove_file(const std::string& path) = 0;

  /// Opens a regular file for appending, creating it empty if it is absent.
  virtual Opened<OutputFile> open_for_appending(const std::string& path) = 0;

  /// What stands at `path`.
  virtual Probe probe(const std::string& path) = 0;

  /// The host's own name for the file at `path`, for messages: empty where it
  /// is `path` itself or cannot be told.
  virtual std::string host_name(const std::string& path) = 0;

  /// Whether a folder stands at `path` (which may end in a separator).
  virtual bool folder_exists(const std::string& path) = 0;

  /// Whether two paths name one file, whether it exists yet or not: any
  /// spelling of the same place, by any case, "..", or another way there.
  virtual bool same_file(const std::string& a, const std::string& b) = 0;

  /// A path as the user is shown it, in the host's own way of writing it.
  virtual std::string shown_address(const std::string& path) = 0;
};

/// The host's real file system, set up for this program's use. On POSIX hosts
/// this is where Windows drives are emulated (see drives.h). Fails where the
/// host gives the program no place for its files.
Result<std::unique_ptr<FileSystem>> native_file_system();

/// How long an append waits for a lock another program holds before it fails
/// with FileProblem::locked_too_long. The lock is one byte at offset
/// 2^63 - 2, past the end of any file, on both builds, so that copies built
/// for either host take turns on one shared file.
inline constexpr int kLockWaitMilliseconds = 5000;
inline constexpr long long kLockOffset = 0x7FFFFFFFFFFFFFFE;

}  // namespace inkwick::platform
