// Files, named by Windows paths ("C:\\Program Files\\recentLogs.txt") and
// used in text mode: every "\n" written is stored as "\r\n", and reading
// turns "\r\n" (or a bare "\n") back into "\n". The platform layer is the only
// code that knows how such a path reaches the host's file system.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace inkwick::platform {

/// A file opened for reading, in text mode.
class InputFile {
 public:
  virtual ~InputFile() = default;

  /// Fills `buffer` with the next text of the file and returns how many bytes
  /// it holds; 0 means the end of the file (or a read error, which ends the
  /// text there).
  virtual std::size_t read(std::span<char> buffer) = 0;
};

/// A file opened for writing, in text mode.
class OutputFile {
 public:
  virtual ~OutputFile() = default;

  /// Writes `text` at the end of the file in one piece and makes it durable
  /// (flushed to the disk) before returning. Returns false when the write or
  /// the flush failed; the file then holds none of `text`, as far as the host
  /// allows the part already written to be taken back.
  virtual bool append(std::string_view text) = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  /// Opens an existing file for reading; null when it cannot be opened.
  virtual std::unique_ptr<InputFile> open_for_reading(const std::string& path) = 0;

  /// Creates a new, empty file; null when it cannot be created, also when a
  /// file already stands at `path` (that file is left untouched). The new
  /// file's folder entry is made durable too.
  virtual std::unique_ptr<OutputFile> create_new(const std::string& path) = 0;

  /// Empties an existing file and opens it for writing, or creates it;
  /// null when it cannot be opened. Only for an explicit "replace it".
  virtual std::unique_ptr<OutputFile> replace(const std::string& path) = 0;

  /// Opens a file for appending, creating it empty if it is absent; null when
  /// it cannot be opened.
  virtual std::unique_ptr<OutputFile> open_for_appending(const std::string& path) = 0;

  /// Whether a file (not a folder) stands at `path`.
  virtual bool file_exists(const std::string& path) = 0;

  /// Whether a folder stands at `path` (which may end in a separator).
  virtual bool folder_exists(const std::string& path) = 0;

  /// Whether two paths name one file, whether it exists yet or not: any
  /// spelling of the same place, by any case, "..", or another way there.
  virtual bool same_file(const std::string& a, const std::string& b) = 0;

  /// A path as the user is shown it, in the host's own way of writing it.
  virtual std::string shown_address(const std::string& path) = 0;
};

/// The host's real file system, set up for this program's use. On POSIX hosts
/// this is where Windows drives are emulated (see drives.h). Null when the
/// host gives the program no place for its files; the reason is then on
/// standard error.
std::unique_ptr<FileSystem> native_file_system();

}  // namespace inkwick::platform
