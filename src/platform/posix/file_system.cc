// The file system of a POSIX host, with Windows paths mapped onto emulated
// drives and Windows text mode done by hand.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "platform/file_system.h"
#include "platform/new_file_names.h"
#include "platform/posix/drives.h"
#include "platform/text_mode.h"

namespace inkwick::platform {
namespace fs = std::filesystem;
namespace {

/// What the program cannot do without a home folder.
constexpr std::string_view kNoHomeFolder = "no home folder";

std::error_code last_error() { return {errno, std::system_category()}; }

class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      if (fd_ >= 0) ::close(fd_);
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  [[nodiscard]] int get() const { return fd_; }

 private:
  int fd_;
};

/// Why what `status` describes is no regular file; nothing when it is one.
std::error_code irregularity_of(const struct stat& status) {
  if (S_ISREG(status.st_mode)) return {};
  if (S_ISDIR(status.st_mode)) return std::make_error_code(std::errc::is_a_directory);
  return make_error_code(FileProblem::not_a_regular_file);
}

/// Opens a regular file. The open never waits (a FIFO without a writer would
/// block for ever), and anything but a regular file is closed again at once.
std::optional<Descriptor> open_regular(const fs::path& path, int flags, std::error_code& error) {
  const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = last_error();
    struct stat status {};
    // A FIFO without a reader cannot be opened for writing; say what it is.
    if (errno == ENXIO && ::stat(path.c_str(), &status) == 0) error = irregularity_of(status);
    return std::nullopt;
  }
  Descriptor file(fd);
  struct stat status {};
  if (::fstat(fd, &status) != 0) {
    error = last_error();
    return std::nullopt;
  }
  if ((error = irregularity_of(status))) return std::nullopt;
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return file;
}

/// Flushes to the disk. A file or folder that cannot be flushed, for whatever
/// reason, is not known to be on the disk: that is a failure too.
std::error_code sync(int fd) {
  if (::fsync(fd) == 0) return {};
  return last_error();
}

std::error_code sync_folder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return last_error();
  const Descriptor closing(fd);
  return sync(fd);
}

fs::path folder_of(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

/// Writes all of `bytes` at the file's offset; a short write is a failure.
/// Returns how many bytes reached the file.
std::size_t write_all(int fd, std::string_view bytes, std::error_code& error) {
  // One write, so that another program reading the file never sees part of
  // it. A regular file takes all of it unless the disk is full or a size
  // limit is reached.
  ssize_t done = -1;
  do {
    done = ::write(fd, bytes.data(), bytes.size());
  } while (done < 0 && errno == EINTR);
  if (done < 0) {
    error = last_error();
    return 0;
  }
  auto written = static_cast<std::size_t>(done);
  if (written < bytes.size()) {
    // Ask again to learn why the rest did not fit.
    const ssize_t more = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (more < 0) {
      error = last_error();
    } else {
      written += static_cast<std::size_t>(more);
      if (written < bytes.size()) error = std::make_error_code(std::errc::no_space_on_device);
    }
  }
  return written;
}

/// Copies the first `length` bytes of the file open at `from` to where the
/// file open at `to` stands, leaving the offset of `from` as it was.
std::error_code copy_start(int from, int to, off_t length) {
  off_t copied = 0;
#ifdef __linux__
  // Within the kernel, without passing through this program's memory; where
  // the file system allows it, the blocks are shared rather than copied.
  while (copied < length) {
    const ssize_t done = ::copy_file_range(from, &copied, to, nullptr, static_cast<std::size_t>(length - copied), 0);
    if (done > 0) continue;
    if (done == 0) return std::make_error_code(std::errc::io_error);  // shorter than it was a moment ago
    if (errno == EINTR) continue;
    if (copied > 0 || (errno != ENOSYS && errno != EXDEV && errno != EINVAL && errno != EOPNOTSUPP)) {
      return last_error();
    }
    break;  // no such copy here: read and write
  }
#endif
  char buffer[1 << 16];
  while (copied < length) {
    const auto wanted = static_cast<std::size_t>(std::min<off_t>(length - copied, static_cast<off_t>(sizeof buffer)));
    const ssize_t got = ::pread(from, buffer, wanted, copied);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return last_error();
    if (got == 0) return std::make_error_code(std::errc::io_error);
    std::error_code error;
    write_all(to, {buffer, static_cast<std::size_t>(got)}, error);
    if (error) return error;
    copied += got;
  }
  return {};
}

class PosixInputFile final : public TextModeInputFile {
 public:
  explicit PosixInputFile(Descriptor fd) : fd_(std::move(fd)) {}

  ReadResult read_stored(std::span<char> buffer) override {
    for (;;) {
      const ssize_t got = ::read(fd_.get(), buffer.data(), buffer.size());
      if (got >= 0) return {static_cast<std::size_t>(got), {}};
      if (errno != EINTR) return {0, last_error()};
    }
  }

 private:
  Descriptor fd_;
};

/// The lock every copy of the program takes to append: a write lock on one
/// byte far past the end of any file, the same byte the Windows build locks.
/// It guards no data: nothing reads or writes that byte. Another program that
/// holds it is waited for, retrying, for a bounded time.
class AppendLock {
 public:
  explicit AppendLock(int fd) : fd_(fd) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLockWaitMilliseconds);
    for (;;) {
      if (set(F_WRLCK) == 0) return;
      if (errno != EACCES && errno != EAGAIN && errno != EINTR) break;
      if (std::chrono::steady_clock::now() >= give_up) {
        error_ = make_error_code(FileProblem::locked_too_long);
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    error_ = last_error();
  }
  ~AppendLock() {
    if (!error_) set(F_UNLCK);
  }
  AppendLock(const AppendLock&) = delete;
  AppendLock& operator=(const AppendLock&) = delete;

  /// Why the lock could not be taken; nothing when it is held.
  [[nodiscard]] std::error_code error() const { return error_; }

 private:
  int set(short type) {
    struct flock region {};
    region.l_type = type;
    region.l_whence = SEEK_SET;
    region.l_start = static_cast<off_t>(kLockOffset);
    region.l_len = 1;
#ifdef F_OFD_SETLK
    // A lock of this open file, not of the whole process, so that closing
    // some other descriptor of the file never drops it.
    if (!classic_) {
      const int result = ::fcntl(fd_, F_OFD_SETLK, &region);
      if (result == 0 || errno != EINVAL) return result;
      classic_ = true;  // a kernel without such locks
    }
#endif
    return ::fcntl(fd_, F_SETLK, &region);
  }

  int fd_;
  bool classic_ = false;
  std::error_code error_;
};

/// Whether the file open at `fd` is still the one that stands at `path`: a
/// rewrite may have renamed a new file over it. A path where nothing stands
/// any more leaves the open file as the one to use.
bool still_at_path(int fd, const fs::path& path) {
  struct stat open_file {};
  struct stat at_path {};
  if (::fstat(fd, &open_file) != 0 || ::stat(path.c_str(), &at_path) != 0) return true;
  return open_file.st_dev == at_path.st_dev && open_file.st_ino == at_path.st_ino;
}

/// How often a lock is taken again on the file that replaced the one locked.
constexpr int kMostReopens = 20;

class PosixOutputFile final : public OutputFile {
 public:
  PosixOutputFile(Descriptor fd, fs::path path) : fd_(std::move(fd)), path_(std::move(path)) {}

  std::error_code append(std::string_view text) override { return append_locked(text, false); }
  std::error_code append_to_empty(std::string_view text) override { return append_locked(text, true); }

  std::error_code take_back_last_append() override {
    if (last_size_ == 0) return {};
    const AppendLock lock(fd_.get());
    if (lock.error()) return lock.error();
    struct stat status {};
    if (::fstat(fd_.get(), &status) != 0) return last_error();
    if (status.st_size != last_start_ + static_cast<off_t>(last_size_)) return make_error_code(FileProblem::appended_since);
    if (::ftruncate(fd_.get(), last_start_) != 0) return last_error();
    last_size_ = 0;
    return sync(fd_.get());
  }

 private:
  std::error_code append_locked(std::string_view text, bool only_when_empty) {
    const std::string stored = to_stored_text(text);
    for (int reopened = 0;; ++reopened) {
      const AppendLock lock(fd_.get());
      if (lock.error()) return lock.error();
      if (reopened < kMostReopens && !still_at_path(fd_.get(), path_)) {
        std::error_code error;
        std::optional<Descriptor> fd = open_regular(path_, O_WRONLY | O_APPEND, error);
        if (!fd) return error;
        fd_ = std::move(*fd);
        continue;
      }
      return append_held(stored, only_when_empty);
    }
  }

  std::error_code append_held(const std::string& stored, bool only_when_empty) {
    struct stat status {};
    if (::fstat(fd_.get(), &status) != 0) return last_error();
    if (only_when_empty && status.st_size != 0) return make_error_code(FileProblem::no_longer_empty);
    last_size_ = 0;
    if (stored.empty()) return sync(fd_.get());
    std::error_code error;
    const std::size_t written = write_all(fd_.get(), stored, error);
    if (!error) error = sync(fd_.get());
    if (error) {
      take_back(status.st_size, written);
      return error;
    }
    last_start_ = status.st_size;
    last_size_ = written;
    return {};
  }

  /// Cuts the file back to `start`, where it ended before a failed append
  /// wrote `written` bytes. Done under the lock, so no other copy of the
  /// program can have appended since; a file that grew otherwise is left.
  void take_back(off_t start, std::size_t written) const {
    struct stat status {};
    if (::fstat(fd_.get(), &status) != 0 || status.st_size == start ||
        status.st_size != start + static_cast<off_t>(written)) {
      return;
    }
    if (::ftruncate(fd_.get(), start) == 0) ::fsync(fd_.get());
  }

  Descriptor fd_;
  fs::path path_;
  off_t last_start_ = 0;       ///< where the last append began
  std::size_t last_size_ = 0;  ///< how many bytes it wrote; 0 once taken back
};

/// Whether the process `process` still runs. A process of another user
/// counts as running, and so does one that cannot be asked.
bool process_running(unsigned long process) {
  if (process == 0 || process > static_cast<unsigned long>(std::numeric_limits<pid_t>::max())) return true;
  return ::kill(static_cast<pid_t>(process), 0) == 0 || errno != ESRCH;
}

/// Removes the new files that copies of the program no longer running left
/// in `folder`: one stopped while it wrote such a file, or between giving
/// it the ledger's name and taking its own away. Only the name goes: where
/// it was a second name of a ledger, the ledger stays whole.
void remove_leftovers(const fs::path& folder) {
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    const std::optional<unsigned long> maker = maker_of_new_file(entry->path().filename().string());
    if (!maker || *maker == static_cast<unsigned long>(::getpid()) || process_running(*maker)) continue;
    ::unlink(entry->path().c_str());
  }
}

/// Gives the file of the nameless descriptor `fd` the name `target`, unless
/// something stands there.
std::error_code link_nameless(int fd, const fs::path& target) {
#ifdef AT_EMPTY_PATH
  // Allowed only to some processes; any other finds the file through /proc.
  if (::linkat(fd, "", AT_FDCWD, target.c_str(), AT_EMPTY_PATH) == 0) return {};
  if (errno != ENOENT && errno != EPERM && errno != EINVAL) return last_error();
#endif
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0) return {};
  return last_error();
}

/// Moves the file named `prepared` to `target`, unless something stands
/// there. Where it cannot be moved so, it is linked and its own name taken
/// away after.
std::error_code move_without_replacing(const fs::path& prepared, const fs::path& target) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, prepared.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return {};
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP && errno != EOPNOTSUPP) return last_error();
#endif
  if (::link(prepared.c_str(), target.c_str()) != 0) return last_error();
  ::unlink(prepared.c_str());
  return {};
}

/// Whether an open for a nameless file failed only because the host or the
/// file system makes none.
bool no_nameless_files_here(int error) {
  return error == EOPNOTSUPP || error == ENOTSUP || error == EISDIR || error == EINVAL || error == ENOSYS;
}

/// A new file for `target`, holding its text durably, not yet at `target`.
/// On Linux it has no name until it is placed, where the file system allows
/// it; elsewhere it has a name of its own in the same folder, which no one
/// else uses, until then.
class PosixNewFile final : public NewFile {
 public:
  PosixNewFile(fs::path target, bool replacing, std::function<void(CreateStep)> between_steps)
      : target_(std::move(target)), folder_(folder_of(target_)), replacing_(replacing),
        between_steps_(std::move(between_steps)) {}
  ~PosixNewFile() override {
    if (!named_.empty()) ::unlink(named_.c_str());
  }
  PosixNewFile(const PosixNewFile&) = delete;
  PosixNewFile& operator=(const PosixNewFile&) = delete;

  /// Makes the file and writes `stored` into it, after the first `copied`
  /// bytes of the file open at `source`, where there are any.
  std::error_code write(std::string_view stored, NewFiles new_files, int source = -1, off_t copied = 0) {
    std::error_code error;
    if (new_files == NewFiles::nameless_where_possible) error = open_nameless();
    if (!error && fd_.get() < 0) error = open_named();
    if (!error && copied > 0) error = copy_start(source, fd_.get(), copied);
    if (error) return error;
    size_ = static_cast<std::size_t>(copied) + write_all(fd_.get(), stored, error);
    if (!error) error = sync(fd_.get());
    if (!error) step(CreateStep::written);
    return error;
  }

  /// Gives the file these permissions, as a rewritten file keeps its own.
  std::error_code take_permissions(mode_t mode) {
    return ::fchmod(fd_.get(), mode) == 0 ? std::error_code() : last_error();
  }

  Placed place() override {
    std::error_code error = replacing_ ? replace_target() : put_at_target();
    if (error) return {false, error};
    step(CreateStep::in_place);
    return {true, sync_folder(folder_)};
  }

  std::error_code take_back() override {
    std::error_code error;
    const std::optional<Descriptor> at = open_regular(target_, O_WRONLY, error);
    if (!at) return error;
    const AppendLock lock(at->get());
    if (lock.error()) return lock.error();
    struct stat there {};
    struct stat mine {};
    if (::fstat(at->get(), &there) != 0 || ::fstat(fd_.get(), &mine) != 0) return last_error();
    if (there.st_dev != mine.st_dev || there.st_ino != mine.st_ino || there.st_size != static_cast<off_t>(size_)) {
      return make_error_code(FileProblem::appended_since);
    }
    if (::unlink(target_.c_str()) != 0) return last_error();
    return sync_folder(folder_);
  }

 private:
  std::error_code open_nameless() {
#ifdef O_TMPFILE
    // Its name is given through /proc where the process may not link a
    // descriptor itself; without /proc, the file is made with a name.
    if (::access("/proc/self/fd", X_OK) != 0) return {};
    const int fd = ::open(folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) return no_nameless_files_here(errno) ? std::error_code() : last_error();
    fd_ = Descriptor(fd);
#endif
    return {};
  }

  std::error_code open_named() {
    static std::atomic<unsigned long> made = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
      const fs::path path = folder_ / new_file_name(static_cast<unsigned long>(::getpid()), made++);
      const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd < 0 && errno == EEXIST) continue;
      if (fd < 0) return last_error();
      fd_ = Descriptor(fd);
      named_ = path;
      return {};
    }
    return std::make_error_code(std::errc::file_exists);
  }

  std::error_code put_at_target() {
    if (named_.empty()) return link_nameless(fd_.get(), target_);
    const std::error_code error = move_without_replacing(named_, target_);
    if (!error) named_.clear();
    return error;
  }

  /// A rename replaces in one step, and only a file with a name can be
  /// renamed: a nameless file gets one of its own first.
  std::error_code replace_target() {
    static std::atomic<unsigned long> named = 0;
    for (int attempt = 0; named_.empty() && attempt < 100; ++attempt) {
      const fs::path path = folder_ / new_file_name(static_cast<unsigned long>(::getpid()), named++);
      const std::error_code error = link_nameless(fd_.get(), path);
      if (!error) named_ = path;
      else if (error != std::errc::file_exists) return error;
    }
    if (named_.empty()) return std::make_error_code(std::errc::file_exists);
    if (::rename(named_.c_str(), target_.c_str()) != 0) return last_error();
    named_.clear();
    return {};
  }

  void step(CreateStep done) const {
    if (between_steps_) between_steps_(done);
  }

  fs::path target_;
  fs::path folder_;
  bool replacing_;
  std::function<void(CreateStep)> between_steps_;
  Descriptor fd_;
  std::size_t size_ = 0;  ///< the bytes written
  fs::path named_;        ///< the file's own name, where it has one
};

/// Reads every stored byte of the file from its start.
std::error_code read_whole(int fd, std::string& bytes) {
  bytes.clear();
  if (::lseek(fd, 0, SEEK_SET) < 0) return last_error();
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return last_error();
    if (got == 0) return {};
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
}

class PosixRewritableFile final : public RewritableFile {
 public:
  PosixRewritableFile(Descriptor fd, fs::path target, std::function<void(CreateStep)> between_steps,
                      NewFiles new_files)
      : fd_(std::move(fd)), target_(std::move(target)), between_steps_(std::move(between_steps)),
        new_files_(new_files) {}

  /// Takes the append lock; false with the reason when it cannot be had.
  bool lock(std::error_code& error) {
    lock_ = std::make_unique<AppendLock>(fd_.get());
    error = lock_->error();
    return !error;
  }

  [[nodiscard]] bool still_in_place() const { return still_at_path(fd_.get(), target_); }

  std::error_code read_stored(std::string& bytes) override { return read_whole(fd_.get(), bytes); }

  ReadResult read_stored_piece(std::span<char> buffer) override {
    for (;;) {
      const ssize_t got = ::read(fd_.get(), buffer.data(), buffer.size());
      if (got >= 0) return {static_cast<std::size_t>(got), {}};
      if (errno != EINTR) return {0, last_error()};
    }
  }

  std::error_code replace_stored(std::string_view bytes) override { return replace_stored_end(0, bytes, {}); }

  std::error_code replace_stored_end(std::uint64_t kept, std::string_view bytes,
                                     const std::function<std::error_code()>& before_placing) override {
    struct stat status {};
    if (::fstat(fd_.get(), &status) != 0) return last_error();
    if (kept > static_cast<std::uint64_t>(status.st_size)) return std::make_error_code(std::errc::invalid_argument);
    const auto start = static_cast<off_t>(kept);
    if (bytes.empty() && start > 0) {
      if (before_placing) {
        if (const std::error_code error = before_placing()) return error;
      }
      if (::ftruncate(fd_.get(), start) != 0) return last_error();
      return sync(fd_.get());
    }
    remove_leftovers(folder_of(target_));
    PosixNewFile replacement(target_, true, between_steps_);
    if (const std::error_code error = replacement.write(bytes, new_files_, fd_.get(), start)) return error;
    // The new file keeps the old one's permissions.
    if (const std::error_code error = replacement.take_permissions(status.st_mode & 07777)) return error;
    if (before_placing) {
      if (const std::error_code error = before_placing()) return error;
    }
    return replacement.place().error;
  }

 private:

  Descriptor fd_;
  fs::path target_;
  std::function<void(CreateStep)> between_steps_;
  NewFiles new_files_;
  std::unique_ptr<AppendLock> lock_;  ///< released before the file is closed
};

class PosixFileSystem final : public FileSystem {
 public:
  PosixFileSystem(Drives drives, std::function<void(CreateStep)> between_steps, NewFiles new_files)
      : drives_(std::move(drives)), between_steps_(std::move(between_steps)), new_files_(new_files) {
    drives_.prepare_c_drive();
  }

  Opened<InputFile> open_for_reading(const std::string& path) override {
    std::error_code error;
    const std::optional<fs::path> host = host_of(path, error);
    if (!host) return {nullptr, error};
    std::optional<Descriptor> fd = open_regular(*host, O_RDONLY, error);
    if (!fd) return {nullptr, error};
    return {std::make_unique<PosixInputFile>(std::move(*fd)), {}};
  }

  Opened<NewFile> prepare_new_file(const std::string& path, std::string_view text) override {
    std::error_code error;
    const std::optional<fs::path> host = host_of(path, error);
    if (!host) return {nullptr, error};
    return prepare(*host, false, text);
  }

  Opened<NewFile> prepare_replacement(const std::string& path, std::string_view text) override {
    std::error_code error;
    const std::optional<fs::path> host = host_of(path, error);
    if (!host) return {nullptr, error};
    // Where the address is a link, the file it leads to is replaced.
    struct stat status {};
    fs::path target = *host;
    if (::stat(host->c_str(), &status) == 0) {
      if ((error = irregularity_of(status))) return {nullptr, error};
      target = fs::canonical(*host, error);
      if (error) return {nullptr, error};
    }
    return prepare(target, true, text);
  }

  Opened<RewritableFile> open_for_rewriting(const std::string& path) override {
    std::error_code error;
    const std::optional<fs::path> host = host_of(path, error);
    if (!host) return {nullptr, error};
    for (int reopened = 0;; ++reopened) {
      // Where the address is a link, the file it leads to is rewritten.
      std::optional<Descriptor> fd = open_regular(*host, O_RDWR, error);
      if (!fd) return {nullptr, error};
      const fs::path target = fs::canonical(*host, error);
      if (error) return {nullptr, error};
      auto file = std::make_unique<PosixRewritableFile>(std::move(*fd), target, between_steps_, new_files_);
      if (!file->lock(error)) return {nullptr, error};
      if (file->still_in_place() || reopened == kMostReopens) return {std::move(file), {}};
    }
  }

  std::error_code remove_file(const std::string& path) override {
    std::error_code error;
    const std::optional<fs::path> host = host_of(path, error);
    if (!host) return error;
    if (::unlink(host->c_str()) != 0) return errno == ENOENT ? std::error_code() : last_error();
    return sync_folder(folder_of(*host));
  }

  Opened<OutputFile> open_for_appending(const std::string& path) override {
    std::error_code error;
    const std::optional<fs::path> host = host_of(path, error);
    if (!host) return {nullptr, error};
    for (int attempt = 0; attempt < 10; ++attempt) {
      if (std::optional<Descriptor> fd = open_regular(*host, O_WRONLY | O_APPEND, error)) {
        return {std::make_unique<PosixOutputFile>(std::move(*fd), *host), {}};
      }
      if (error != std::errc::no_such_file_or_directory) return {nullptr, error};
      if (std::optional<Descriptor> fd = open_regular(*host, O_WRONLY | O_APPEND | O_CREAT | O_EXCL, error)) {
        // A new file: its name in the folder is made durable too.
        if ((error = sync_folder(folder_of(*host)))) return {nullptr, error};
        return {std::make_unique<PosixOutputFile>(std::move(*fd), *host), {}};
      }
      if (error != std::errc::file_exists) return {nullptr, error};
      // Made by someone else in between: open theirs.
    }
    return {nullptr, error};
  }

  Probe probe(const std::string& path) override {
    std::error_code error;
    const std::optional<fs::path> host = host_of(path, error);
    if (!host) return {FileState::unusable, error};
    struct stat status {};
    if (::stat(host->c_str(), &status) != 0) {
      if (errno == ENOENT) return {FileState::absent, {}};
      return {FileState::unusable, last_error()};
    }
    if ((error = irregularity_of(status))) return {FileState::unusable, error};
    return {status.st_size == 0 ? FileState::empty : FileState::holds_text, {}};
  }

  std::string host_name(const std::string& path) override {
    const std::optional<fs::path> host = drives_.host_path(path);
    if (!host || host->string() == path) return {};
    return host->string();
  }

  bool folder_exists(const std::string& path) override {
    const std::optional<fs::path> host = drives_.host_folder(path);
    std::error_code error;
    return host && fs::is_directory(*host, error);
  }

  bool same_file(const std::string& a, const std::string& b) override { return drives_.same_file(a, b); }

  std::string shown_address(const std::string& path) override { return Drives::shown_address(path); }

 private:
  std::optional<fs::path> host_of(const std::string& path, std::error_code& error) const {
    std::optional<fs::path> host = drives_.host_path(path);
    if (!host) error = make_error_code(FileProblem::not_a_file_name);
    return host;
  }

  Opened<NewFile> prepare(const fs::path& target, bool replacing, std::string_view text) const {
    remove_leftovers(folder_of(target));
    auto file = std::make_unique<PosixNewFile>(target, replacing, between_steps_);
    if (const std::error_code error = file->write(to_stored_text(text), new_files_)) return {nullptr, error};
    return {std::move(file), {}};
  }

  Drives drives_;
  std::function<void(CreateStep)> between_steps_;
  NewFiles new_files_;
};

}  // namespace

std::unique_ptr<FileSystem> drives_file_system(Drives drives, std::function<void(CreateStep)> between_steps,
                                               NewFiles new_files) {
  return std::make_unique<PosixFileSystem>(std::move(drives), std::move(between_steps), new_files);
}

Result<std::unique_ptr<FileSystem>> native_file_system() {
  const std::optional<fs::path> drives = default_drives_folder();
  if (!drives) return Failure{std::string(kNoHomeFolder), {}, FileProblem::no_home_folder, {}};
  return drives_file_system(Drives(*drives));
}

}  // namespace inkwick::platform
