// The Windows file system: paths go to its wide functions in UTF-16 (see
// host_path.h), and text mode is done by hand, exactly as on every other host.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "platform/file_system.h"
#include "platform/text_mode.h"
#include "platform/windows/host_path.h"
#include "platform/windows_names.h"

namespace inkwick::platform {
namespace {

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  [[nodiscard]] HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

class WindowsInputFile final : public TextModeInputFile {
 public:
  explicit WindowsInputFile(HANDLE handle) : handle_(handle) {}

 protected:
  std::size_t read_stored(std::span<char> buffer) override {
    DWORD got = 0;
    const DWORD wanted = buffer.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(buffer.size());
    if (!ReadFile(handle_.get(), buffer.data(), wanted, &got, nullptr)) return 0;
    return got;
  }

 private:
  Handle handle_;
};

/// An exclusive lock on one byte far past the end of any ledger, which the
/// appends of every copy of the program take in turn. It guards no data:
/// nothing reads or writes that byte.
class AppendLock {
 public:
  explicit AppendLock(HANDLE handle) : handle_(handle) {
    region_.Offset = 0xFFFFFFFE;
    region_.OffsetHigh = 0x7FFFFFFF;
    locked_ = LockFileEx(handle_, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &region_) != 0;
  }
  ~AppendLock() {
    if (locked_) UnlockFileEx(handle_, 0, 1, 0, &region_);
  }
  AppendLock(const AppendLock&) = delete;
  AppendLock& operator=(const AppendLock&) = delete;

 private:
  HANDLE handle_;
  OVERLAPPED region_{};
  bool locked_ = false;
};

class WindowsOutputFile final : public OutputFile {
 public:
  WindowsOutputFile(HANDLE handle, std::string path) : handle_(handle), path_(std::move(path)) {}

  bool append(std::string_view text) override {
    const std::string stored = to_stored_text(text);
    if (stored.size() > MAXDWORD) return false;
    // Another copy of the program may be appending to the same file. The
    // system puts an appending handle's writes at the end, but not every
    // implementation of it does so in one step; a lock held for the write
    // keeps whole lines apart everywhere, and the end known before it.
    const AppendLock lock(handle_.get());
    LARGE_INTEGER start{};
    const bool knows_start = GetFileSizeEx(handle_.get(), &start) != 0;
    DWORD written = 0;
    const bool wrote = WriteFile(handle_.get(), stored.data(), static_cast<DWORD>(stored.size()), &written, nullptr) &&
                       written == stored.size();
    if (wrote && FlushFileBuffers(handle_.get())) return true;
    if (knows_start && written > 0) take_back(start, written);
    return false;
  }

 private:
  /// Cuts the file back to `start`, unless another writer has appended since.
  /// An appending handle may only append, so the cut goes through a handle of
  /// its own.
  void take_back(LARGE_INTEGER start, DWORD written) const {
    const Handle writer(CreateFileW(host_path(path_).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (writer.get() == INVALID_HANDLE_VALUE) return;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(writer.get(), &size) || size.QuadPart != start.QuadPart + written) return;
    if (SetFilePointerEx(writer.get(), start, nullptr, FILE_BEGIN) && SetEndOfFile(writer.get())) {
      FlushFileBuffers(writer.get());
    }
  }

  Handle handle_;
  std::string path_;
};

/// `path` as the wide file functions take it: anchored at its drive's root,
/// full, in UTF-16.
std::wstring wide_path(const std::string& path) { return host_path(anchored_at_drive_root(path)); }

HANDLE open_handle(const std::string& path, DWORD access, DWORD disposition) {
  if (path.empty() || !has_openable_names(path)) return INVALID_HANDLE_VALUE;
  return CreateFileW(wide_path(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, disposition,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

std::unique_ptr<OutputFile> open_output(const std::string& path, DWORD access, DWORD disposition) {
  const HANDLE handle = open_handle(path, access, disposition);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  return std::make_unique<WindowsOutputFile>(handle, anchored_at_drive_root(path));
}

/// The attributes of what stands at `path`, or INVALID_FILE_ATTRIBUTES.
DWORD attributes_of(const std::string& path) {
  if (path.empty() || !has_openable_names(path)) return INVALID_FILE_ATTRIBUTES;
  return GetFileAttributesW(wide_path(path).c_str());
}

/// Which file or folder stands at `path`: its volume and its index there.
std::optional<std::tuple<DWORD, DWORD, DWORD>> identity_of(const std::wstring& path) {
  if (path.empty()) return std::nullopt;
  const Handle handle(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION information{};
  if (handle.get() == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(handle.get(), &information)) {
    return std::nullopt;
  }
  return std::tuple{information.dwVolumeSerialNumber, information.nFileIndexHigh, information.nFileIndexLow};
}

/// The full path Windows makes of `path`, split into its folder and name.
std::optional<std::pair<std::wstring, std::wstring>> folder_and_name(const std::string& path) {
  if (path.empty() || !has_openable_names(path)) return std::nullopt;
  const std::wstring whole = wide_path(path);
  const std::size_t last = whole.find_last_of(L'\\');
  if (last == std::wstring::npos || last + 1 == whole.size()) return std::nullopt;
  return std::pair{whole.substr(0, last + 1), whole.substr(last + 1)};
}

class WindowsFileSystem final : public FileSystem {
 public:
  std::unique_ptr<InputFile> open_for_reading(const std::string& path) override {
    const HANDLE handle = open_handle(path, GENERIC_READ, OPEN_EXISTING);
    if (handle == INVALID_HANDLE_VALUE) return nullptr;
    return std::make_unique<WindowsInputFile>(handle);
  }

  std::unique_ptr<OutputFile> create_new(const std::string& path) override {
    return open_output(path, GENERIC_READ | GENERIC_WRITE, CREATE_NEW);
  }

  std::unique_ptr<OutputFile> replace(const std::string& path) override {
    return open_output(path, GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS);
  }

  std::unique_ptr<OutputFile> open_for_appending(const std::string& path) override {
    // Appending by FILE_APPEND_DATA alone lets the system put every write at
    // the end of the file, whoever else is writing.
    return open_output(path, FILE_APPEND_DATA | GENERIC_READ, OPEN_ALWAYS);
  }

  bool file_exists(const std::string& path) override {
    const DWORD attributes = attributes_of(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  }

  bool folder_exists(const std::string& path) override {
    const DWORD attributes = attributes_of(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  }

  bool same_file(const std::string& a, const std::string& b) override {
    const auto first = folder_and_name(a);
    const auto second = folder_and_name(b);
    if (!first || !second) return false;
    const auto first_file = identity_of(first->first + first->second);
    if (first_file && first_file == identity_of(second->first + second->second)) return true;
    // Not both there yet: the one folder, and names Windows takes for one.
    const auto folder = identity_of(first->first);
    return folder && folder == identity_of(second->first) &&
           CompareStringOrdinal(first->second.c_str(), -1, second->second.c_str(), -1, TRUE) == CSTR_EQUAL;
  }

  std::string shown_address(const std::string& path) override { return path; }
};

}  // namespace

std::unique_ptr<FileSystem> native_file_system() { return std::make_unique<WindowsFileSystem>(); }

}  // namespace inkwick::platform
