// The file system of a POSIX host, with Windows paths mapped onto emulated
// drives and Windows text mode done by hand.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <iostream>
#include <optional>

#include "platform/file_system.h"
#include "platform/posix/drives.h"
#include "platform/text_mode.h"

namespace inkwick::platform {
namespace fs = std::filesystem;
namespace {

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  [[nodiscard]] int get() const { return fd_; }

 private:
  int fd_;
};

class PosixInputFile final : public TextModeInputFile {
 public:
  explicit PosixInputFile(int fd) : fd_(fd) {}

 protected:
  std::size_t read_stored(std::span<char> buffer) override {
    for (;;) {
      const ssize_t got = ::read(fd_.get(), buffer.data(), buffer.size());
      if (got >= 0) return static_cast<std::size_t>(got);
      if (errno != EINTR) return 0;
    }
  }

 private:
  Descriptor fd_;
};

bool sync_succeeded(int fd) {
  if (::fsync(fd) == 0) return true;
  // Pipes and devices cannot be synced; there is nothing more to make durable.
  return errno == EINVAL || errno == EROFS;
}

class PosixOutputFile final : public OutputFile {
 public:
  explicit PosixOutputFile(int fd) : fd_(fd) {}

  bool append(std::string_view text) override {
    const std::string stored = to_stored_text(text);
    if (stored.empty()) return sync_succeeded(fd_.get());
    // One write, so that another program appending to the same file at the
    // same time never gets its text in between. A regular file takes all of
    // it unless the disk is full or a size limit is reached; a short write is
    // therefore a failure, and what it did write is cut back off.
    ssize_t done = -1;
    do {
      done = ::write(fd_.get(), stored.data(), stored.size());
    } while (done < 0 && errno == EINTR);
    const std::size_t written = done > 0 ? static_cast<std::size_t>(done) : 0;
    if (written == stored.size() && sync_succeeded(fd_.get())) return true;
    take_back(written);
    return false;
  }

 private:
  /// Cuts off the `written` bytes of a failed append, unless another writer
  /// has appended after them.
  void take_back(std::size_t written) {
    if (written == 0) return;
    const off_t end_of_ours = ::lseek(fd_.get(), 0, SEEK_CUR);
    struct stat status {};
    if (end_of_ours < 0 || ::fstat(fd_.get(), &status) != 0 || status.st_size != end_of_ours) return;
    if (::ftruncate(fd_.get(), end_of_ours - static_cast<off_t>(written)) == 0) ::fsync(fd_.get());
  }

  Descriptor fd_;
};

/// Makes a new folder entry durable.
void sync_folder_of(const fs::path& file) {
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool is_plain_file(const fs::path& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::unique_ptr<OutputFile> open_output(const fs::path& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  return std::make_unique<PosixOutputFile>(fd);
}

class PosixFileSystem final : public FileSystem {
 public:
  explicit PosixFileSystem(Drives drives) : drives_(std::move(drives)) { drives_.prepare_c_drive(); }

  std::unique_ptr<InputFile> open_for_reading(const std::string& path) override {
    const std::optional<fs::path> host = drives_.host_path(path);
    if (!host) return nullptr;
    const int fd = ::open(host->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
      ::close(fd);
      return nullptr;
    }
    return std::make_unique<PosixInputFile>(fd);
  }

  std::unique_ptr<OutputFile> create_new(const std::string& path) override {
    const std::optional<fs::path> host = drives_.host_path(path);
    if (!host) return nullptr;
    auto file = open_output(*host, O_CREAT | O_EXCL);
    if (file) sync_folder_of(*host);
    return file;
  }

  std::unique_ptr<OutputFile> replace(const std::string& path) override {
    const std::optional<fs::path> host = drives_.host_path(path);
    if (!host) return nullptr;
    auto file = open_output(*host, O_CREAT | O_TRUNC);
    if (file) sync_folder_of(*host);
    return file;
  }

  std::unique_ptr<OutputFile> open_for_appending(const std::string& path) override {
    const std::optional<fs::path> host = drives_.host_path(path);
    if (!host) return nullptr;
    std::error_code error;
    const bool existed = fs::exists(*host, error);
    auto file = open_output(*host, O_CREAT | O_APPEND);
    if (file && !existed) sync_folder_of(*host);
    return file;
  }

  bool file_exists(const std::string& path) override {
    const std::optional<fs::path> host = drives_.host_path(path);
    return host && is_plain_file(*host);
  }

  bool folder_exists(const std::string& path) override {
    const std::optional<fs::path> host = drives_.host_folder(path);
    std::error_code error;
    return host && fs::is_directory(*host, error);
  }

  bool same_file(const std::string& a, const std::string& b) override { return drives_.same_file(a, b); }

  std::string shown_address(const std::string& path) override { return Drives::shown_address(path); }

 private:
  Drives drives_;
};

}  // namespace

std::unique_ptr<FileSystem> drives_file_system(Drives drives) {
  return std::make_unique<PosixFileSystem>(std::move(drives));
}

std::unique_ptr<FileSystem> native_file_system() {
  const std::optional<fs::path> drives = default_drives_folder();
  if (!drives) {
    std::cerr << "inkwick: no home folder: HOME is unset or empty and the password entry names none; "
                 "set HOME or INKWICK_DRIVES\n";
    return nullptr;
  }
  return drives_file_system(Drives(*drives));
}

}  // namespace inkwick::platform
