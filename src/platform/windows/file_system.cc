// The Windows file system: paths go to its wide functions in UTF-16 (see
// host_path.h), and text mode is done by hand, exactly as on every other host.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/file_system.h"
#include "platform/new_file_names.h"
#include "platform/text_mode.h"
#include "platform/unfinished_change.h"
#include "platform/windows/host_path.h"
#include "platform/windows/virtual_store.h"
#include "platform/windows_names.h"
#include "text/stored_check.h"

namespace inkwick::platform {
namespace {

constexpr std::wstring_view kLongPrefix = L"\\\\?\\";
constexpr std::wstring_view kLongSharePrefix = L"\\\\?\\UNC\\";

std::error_code last_error() { return {static_cast<int>(GetLastError()), std::system_category()}; }

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
  Handle& operator=(Handle&& other) noexcept {
    if (this != &other) {
      if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
      handle_ = std::exchange(other.handle_, INVALID_HANDLE_VALUE);
    }
    return *this;
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  [[nodiscard]] HANDLE get() const { return handle_; }
  HANDLE release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }

 private:
  HANDLE handle_;
};

/// A lock on one byte far past the end of any file. It guards no data:
/// nothing reads or writes that byte. Another program that holds it the
/// other way is waited for, retrying, for a bounded time.
class ByteLock {
 public:
  /// `how` is LOCKFILE_EXCLUSIVE_LOCK, or 0 for a lock shared with others.
  ByteLock(HANDLE handle, long long offset, DWORD how) : handle_(handle) {
    region_.Offset = static_cast<DWORD>(static_cast<unsigned long long>(offset) & 0xFFFFFFFF);
    region_.OffsetHigh = static_cast<DWORD>(static_cast<unsigned long long>(offset) >> 32);
    const ULONGLONG give_up = GetTickCount64() + kLockWaitMilliseconds;
    for (;;) {
      if (LockFileEx(handle_, how | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &region_)) return;
      const DWORD why = GetLastError();
      if (why != ERROR_LOCK_VIOLATION && why != ERROR_IO_PENDING) {
        error_ = {static_cast<int>(why), std::system_category()};
        return;
      }
      if (GetTickCount64() >= give_up) {
        error_ = make_error_code(FileProblem::locked_too_long);
        return;
      }
      Sleep(20);
    }
  }
  ~ByteLock() {
    if (!error_) UnlockFileEx(handle_, 0, 1, 0, &region_);
  }
  ByteLock(const ByteLock&) = delete;
  ByteLock& operator=(const ByteLock&) = delete;

  /// Why the lock could not be taken; nothing when it is held.
  [[nodiscard]] std::error_code error() const { return error_; }

 private:
  HANDLE handle_;
  OVERLAPPED region_{};
  std::error_code error_;
};

/// The lock that the appends of every copy of the program take in turn, on
/// either build, alone: also held through a whole change of a ledger.
class AppendLock : public ByteLock {
 public:
  explicit AppendLock(HANDLE handle) : ByteLock(handle, kLockOffset, LOCKFILE_EXCLUSIVE_LOCK) {}
};

/// The byte before the append lock's, which a reader holds shared while it
/// reads a file and a change written into a ledger in place holds alone: no
/// one reads a ledger half written. (A change that renames a new ledger over
/// the old one leaves readers the old one whole, and takes no such lock.)
constexpr long long kReadingLockOffset = kLockOffset - 1;

class ReadingLock : public ByteLock {
 public:
  explicit ReadingLock(HANDLE handle) : ByteLock(handle, kReadingLockOffset, 0) {}
};

class WritingInPlaceLock : public ByteLock {
 public:
  explicit WritingInPlaceLock(HANDLE handle) : ByteLock(handle, kReadingLockOffset, LOCKFILE_EXCLUSIVE_LOCK) {}
};

/// A file open for reading, under the reading lock where the host has locks.
class WindowsInputFile final : public TextModeInputFile {
 public:
  explicit WindowsInputFile(HANDLE handle) : handle_(handle), lock_(handle_.get()) {}

  /// Why the file could not be read whole: a change was being written into
  /// it for longer than a lock is waited for. Hosts without locks are read
  /// without one.
  [[nodiscard]] std::error_code lock_error() const {
    return lock_.error() == make_error_code(FileProblem::locked_too_long) ? lock_.error() : std::error_code();
  }

  ReadResult read_stored(std::span<char> buffer) override {
    DWORD got = 0;
    const DWORD wanted = buffer.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(buffer.size());
    if (!ReadFile(handle_.get(), buffer.data(), wanted, &got, nullptr)) return {0, last_error()};
    return {got, {}};
  }

 private:
  Handle handle_;
  ReadingLock lock_;  ///< released before the file is closed
};

/// How often a file that another program holds open without sharing it is
/// tried again, while it is waited for.
constexpr DWORD kSharingRetryMilliseconds = 25;

/// Runs `attempt` (which returns whether it succeeded, with the reason in
/// GetLastError() when not) until it succeeds or fails otherwise than on a
/// file another program holds open without sharing it: an editor, a
/// spreadsheet, a backup or a virus scanner. Such a file is waited for as
/// long as a copy's lock is, then the sharing violation is the answer.
template <typename Attempt>
bool waiting_for_shared_access(Attempt attempt) {
  const ULONGLONG give_up = GetTickCount64() + kLockWaitMilliseconds;
  for (;;) {
    if (attempt()) return true;
    const DWORD why = GetLastError();
    if (why != ERROR_SHARING_VIOLATION || GetTickCount64() >= give_up) {
      SetLastError(why);
      return false;
    }
    Sleep(kSharingRetryMilliseconds);
  }
}

bool is_access_denied(std::error_code error) {
  return error == std::error_code(ERROR_ACCESS_DENIED, std::system_category());
}

bool exists(const std::wstring& host) {
  return !host.empty() && GetFileAttributesW(host.c_str()) != INVALID_FILE_ATTRIBUTES;
}

/// Where the file a path names is kept on the host: the path itself in
/// full, and the user's own copy when the path lies under C:\Program Files
/// (see virtual_store.h).
struct HostPlace {
  std::wstring real;  ///< empty when no file can have the path's name
  std::wstring copy;  ///< empty when there is no copy to keep

  /// Where the file is read, and written when it is: the user's copy when
  /// one stands there, else the path itself.
  [[nodiscard]] const std::wstring& kept() const { return has_copy() ? copy : real; }
  [[nodiscard]] bool has_copy() const { return exists(copy); }
  /// Whether a write that the real place refused with `error` goes to the
  /// user's copy instead.
  [[nodiscard]] bool copies(std::error_code error) const { return !copy.empty() && is_access_denied(error); }
};

/// `path` anchored at its drive's root, full, in UTF-16 (see host_path.h).
HostPlace place_of(const std::string& path) {
  if (path.empty() || !has_openable_names(path)) return {};
  HostPlace place;
  place.real = host_path(anchored_at_drive_root(path));
  place.copy = virtual_store_copy(place.real);
  return place;
}

/// The attributes of what stands at `host`, or INVALID_FILE_ATTRIBUTES.
DWORD attributes_of(const std::wstring& host) {
  if (host.empty()) return INVALID_FILE_ATTRIBUTES;
  return GetFileAttributesW(host.c_str());
}

HANDLE open_handle(const std::wstring& host, DWORD access, DWORD disposition) {
  if (host.empty()) {
    SetLastError(ERROR_INVALID_NAME);
    return INVALID_HANDLE_VALUE;
  }
  HANDLE handle = INVALID_HANDLE_VALUE;
  waiting_for_shared_access([&] {
    handle = CreateFileW(host.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    return handle != INVALID_HANDLE_VALUE;
  });
  return handle;
}

/// Opens a regular file: a pipe or a device is closed again at once.
HANDLE open_regular(const std::wstring& host, DWORD access, DWORD disposition, std::error_code& error) {
  Handle handle(open_handle(host, access, disposition));
  if (handle.get() == INVALID_HANDLE_VALUE) {
    error = last_error();
    const DWORD attributes = attributes_of(host);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      error = std::make_error_code(std::errc::is_a_directory);
    }
    return INVALID_HANDLE_VALUE;
  }
  if (GetFileType(handle.get()) != FILE_TYPE_DISK) {
    error = make_error_code(FileProblem::not_a_regular_file);
    return INVALID_HANDLE_VALUE;
  }
  return handle.release();
}

/// Writes all of `bytes` in one write and flushes it to the disk.
std::error_code write_and_flush(HANDLE handle, std::string_view bytes, DWORD& written) {
  written = 0;
  if (bytes.size() > MAXDWORD) return std::make_error_code(std::errc::file_too_large);
  if (!WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) return last_error();
  if (written != bytes.size()) return std::make_error_code(std::errc::no_space_on_device);
  if (!FlushFileBuffers(handle)) return last_error();
  return {};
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

/// The time of last writing given to a file once another has replaced it:
/// the start of 1970. A ledger in use bears no such time; one that did would
/// only be opened again before each append.
constexpr FILETIME kReplacedMark{0xD53E8000, 0x019DB1DE};

bool bears_replaced_mark(const FILETIME& written) {
  return written.dwLowDateTime == kReplacedMark.dwLowDateTime && written.dwHighDateTime == kReplacedMark.dwHighDateTime;
}

/// Whether the file open at `handle` is still the one that stands at its
/// path: a change may have put a new file in its place. The system leaves the
/// old one with no name, or marks it for deletion; where it keeps a name for
/// it a while, as Wine does, the change marked it. Asked of the open file
/// alone, which is quick: looking the path up again on every append is not.
bool still_at_path(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION open{};
  if (!GetFileInformationByHandle(handle, &open)) return true;
  if (open.nNumberOfLinks == 0 || bears_replaced_mark(open.ftLastWriteTime)) return false;
  // Asked apart: Wine counts no links in this answer for a file opened to append.
  FILE_STANDARD_INFO standard{};
  return !GetFileInformationByHandleEx(handle, FileStandardInfo, &standard, sizeof standard) ||
         !standard.DeletePending;
}

/// How often a lock is taken again on the file that replaced the one locked.
constexpr int kMostReopens = 20;

/// The folder part of a full host path, with its final separator.
std::wstring folder_part(const std::wstring& host) {
  const std::size_t end = host.find_last_of(L'\\');
  return end == std::wstring::npos ? std::wstring() : host.substr(0, end + 1);
}

/// Where the unfinished change of the ledger at `host` is kept, if any is.
std::wstring unfinished_change_at(const std::wstring& host) {
  const std::wstring folder = folder_part(host);
  if (folder.empty()) return {};
  return folder + to_wide(unfinished_change_name(to_utf8(host.substr(folder.size()))));
}

/// Whether a change of the ledger at `host` waits to be finished: one look
/// at its name, all that an open of a ledger costs while none does.
bool has_unfinished_change(const std::wstring& host) { return exists(unfinished_change_at(host)); }

/// The number the host knows the file open at `handle` by in its volume.
std::optional<std::uint64_t> file_number(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(handle, &information)) return std::nullopt;
  return std::uint64_t{information.nFileIndexHigh} << 32 | information.nFileIndexLow;
}

/// Reads `length` bytes from where the file open at `from` stands, a piece
/// of at most 1 MiB at a time, and hands each piece to `take`, which gives
/// an error to stop at.
template <typename Take>
std::error_code read_pieces(HANDLE from, std::uint64_t length, Take take) {
  constexpr DWORD kPiece = 1 << 20;
  const auto buffer = std::make_unique_for_overwrite<char[]>(kPiece);
  for (std::uint64_t left = length; left > 0;) {
    DWORD got = 0;
    const DWORD wanted = left < kPiece ? static_cast<DWORD>(left) : kPiece;
    if (!ReadFile(from, buffer.get(), wanted, &got, nullptr)) return last_error();
    if (got == 0) return std::make_error_code(std::errc::io_error);  // shorter than it was a moment ago
    if (const std::error_code error = take(std::string_view(buffer.get(), got))) return error;
    left -= got;
  }
  return {};
}

/// Copies `length` bytes from where the file open at `from` stands to where
/// the one at `to` does; `copied` counts those written.
std::error_code copy_bytes(HANDLE from, HANDLE to, std::uint64_t length, std::uint64_t& copied) {
  return read_pieces(from, length, [&](std::string_view piece) -> std::error_code {
    DWORD written = 0;
    if (!WriteFile(to, piece.data(), static_cast<DWORD>(piece.size()), &written, nullptr)) return last_error();
    copied += written;
    if (written != piece.size()) return std::make_error_code(std::errc::no_space_on_device);
    return {};
  });
}

/// The check value of the first `length` bytes of the file open at `file`,
/// read from its start.
std::error_code check_start(HANDLE file, std::uint64_t length, text::StoredCheck& check) {
  LARGE_INTEGER start{};
  if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN)) return last_error();
  return read_pieces(file, length, [&](std::string_view piece) -> std::error_code {
    check.add(piece);
    return {};
  });
}

/// Removes the file at `host`; one already gone is no failure.
std::error_code remove_at(const std::wstring& host) {
  if (waiting_for_shared_access([&] { return DeleteFileW(host.c_str()) != 0; })) return {};
  const DWORD why = GetLastError();
  if (why == ERROR_FILE_NOT_FOUND || why == ERROR_PATH_NOT_FOUND) return {};
  return {static_cast<int>(why), std::system_category()};
}

/// What the unfinished change kept open at `kept` holds for the ledger open
/// at `ledger`: nothing unless it is sealed whole, for this very file, and
/// its bytes have the check value the seal tells.
std::optional<UnfinishedChange> whole_change(HANDLE kept, HANDLE ledger) {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(kept, &size)) return std::nullopt;
  const auto file_size = static_cast<std::uint64_t>(size.QuadPart);
  char end[kLongestSeal];
  const DWORD wanted = file_size < kLongestSeal ? static_cast<DWORD>(file_size) : static_cast<DWORD>(kLongestSeal);
  LARGE_INTEGER from{};
  from.QuadPart = static_cast<LONGLONG>(file_size - wanted);
  DWORD got = 0;
  if (!SetFilePointerEx(kept, from, nullptr, FILE_BEGIN) || !ReadFile(kept, end, wanted, &got, nullptr) ||
      got != wanted) {
    return std::nullopt;
  }
  const std::optional<UnfinishedChange> change = seal_at_end({end, got}, file_size);
  if (!change || file_number(ledger) != change->ledger) return std::nullopt;
  text::StoredCheck check;
  if (check_start(kept, change->size, check) || check.value() != change->check) return std::nullopt;
  return change;
}

/// Finishes the change of the ledger at `host` that a copy of the program
/// stopped while it wrote it in place, where one waits: writes the new
/// ledger kept beside it into it whole, ends it there and removes what was
/// kept. A kept file that is not whole, or was left for another file that
/// stood at the ledger's name, tells of a write that never began: it goes,
/// and the ledger stays as it is. `ledger` is the ledger open to be written,
/// whose append lock the caller holds. Should it fail, the change stays kept
/// for the next open.
std::error_code finish_unfinished_change(HANDLE ledger, const std::wstring& host) {
  const std::wstring unfinished = unfinished_change_at(host);
  {
    const Handle kept(open_handle(unfinished, GENERIC_READ, OPEN_EXISTING));
    if (kept.get() == INVALID_HANDLE_VALUE) {
      const DWORD why = GetLastError();
      if (why == ERROR_FILE_NOT_FOUND || why == ERROR_PATH_NOT_FOUND) return {};  // finished meanwhile
      return {static_cast<int>(why), std::system_category()};
    }
    if (const std::optional<UnfinishedChange> change = whole_change(kept.get(), ledger)) {
      const WritingInPlaceLock readers(ledger);
      if (readers.error()) return readers.error();
      LARGE_INTEGER start{};
      LARGE_INTEGER end{};
      end.QuadPart = static_cast<LONGLONG>(change->size);
      std::uint64_t copied = 0;
      if (!SetFilePointerEx(kept.get(), start, nullptr, FILE_BEGIN) ||
          !SetFilePointerEx(ledger, start, nullptr, FILE_BEGIN)) {
        return last_error();
      }
      if (const std::error_code error = copy_bytes(kept.get(), ledger, change->size, copied)) return error;
      if (!SetFilePointerEx(ledger, end, nullptr, FILE_BEGIN) || !SetEndOfFile(ledger) || !FlushFileBuffers(ledger)) {
        return last_error();
      }
    }
  }
  // Only once it is gone may the ledger change again: kept, it would be
  // written over what came after it.
  return remove_at(unfinished);
}

/// Finishes the change of the ledger at `host` that waits to be finished,
/// under the ledger's append lock, for a copy that does not hold it.
std::error_code finish_change_of(const std::wstring& host) {
  for (int reopened = 0;; ++reopened) {
    std::error_code error;
    const Handle ledger(open_regular(host, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING, error));
    if (ledger.get() == INVALID_HANDLE_VALUE) return error;
    const AppendLock lock(ledger.get());
    if (lock.error()) return lock.error();
    if (still_at_path(ledger.get()) || reopened == kMostReopens) {
      return finish_unfinished_change(ledger.get(), host);
    }
  }
}

/// The same for a copy that holds the append lock through another handle,
/// which cannot write where it likes.
std::error_code finish_change_held(const std::wstring& host) {
  const Handle ledger(open_handle(host, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING));
  if (ledger.get() == INVALID_HANDLE_VALUE) return last_error();
  return finish_unfinished_change(ledger.get(), host);
}

class WindowsOutputFile final : public OutputFile {
 public:
  WindowsOutputFile(HANDLE handle, std::wstring host) : handle_(handle), host_(std::move(host)) {}

  std::error_code append(std::string_view text) override { return append_locked(text, false); }
  std::error_code append_to_empty(std::string_view text) override { return append_locked(text, true); }

  std::error_code take_back_last_append() override {
    if (last_written_ == 0) return {};
    const AppendLock lock(handle_.get());
    if (lock.error()) return lock.error();
    if (const std::error_code error = finish_change_first()) return error;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(handle_.get(), &size)) return last_error();
    if (size.QuadPart != last_start_.QuadPart + last_written_) return make_error_code(FileProblem::appended_since);
    const Handle writer(open_handle(host_, GENERIC_WRITE, OPEN_EXISTING));
    if (writer.get() == INVALID_HANDLE_VALUE) return last_error();
    if (!SetFilePointerEx(writer.get(), last_start_, nullptr, FILE_BEGIN) || !SetEndOfFile(writer.get()) ||
        !FlushFileBuffers(writer.get())) {
      return last_error();
    }
    last_written_ = 0;
    return {};
  }

 private:
  std::error_code append_locked(std::string_view text, bool only_when_empty) {
    const std::string stored = to_stored_text(text);
    for (int reopened = 0;; ++reopened) {
      // Another copy of the program may be appending to the same file. The
      // system puts an appending handle's writes at the end, but not every
      // implementation of it does so in one step; a lock held for the write
      // keeps whole lines apart everywhere, and the end known before it.
      const AppendLock lock(handle_.get());
      if (lock.error()) return lock.error();
      if (reopened < kMostReopens && !still_at_path(handle_.get())) {
        std::error_code error;
        const HANDLE handle = open_regular(host_, FILE_APPEND_DATA | GENERIC_READ, OPEN_EXISTING, error);
        if (handle == INVALID_HANDLE_VALUE) return error;
        handle_ = Handle(handle);
        continue;
      }
      if (const std::error_code error = finish_change_first()) return error;
      return append_held(stored, only_when_empty);
    }
  }

  /// Finishes, under the lock held, a change that a copy stopped while it
  /// wrote it into the file in place: the file was open before the copy
  /// stopped, and may have been torn since.
  [[nodiscard]] std::error_code finish_change_first() const {
    return has_unfinished_change(host_) ? finish_change_held(host_) : std::error_code();
  }

  std::error_code append_held(const std::string& stored, bool only_when_empty) {
    LARGE_INTEGER start{};
    if (!GetFileSizeEx(handle_.get(), &start)) return last_error();
    if (only_when_empty && start.QuadPart != 0) return make_error_code(FileProblem::no_longer_empty);
    DWORD written = 0;
    last_written_ = 0;
    const std::error_code error = write_and_flush(handle_.get(), stored, written);
    if (error) {
      if (written > 0) take_back(start, written);
      return error;
    }
    last_start_ = start;
    last_written_ = written;
    return {};
  }

  /// Cuts the file back to `start`, unless another writer has appended since.
  /// An appending handle may only append, so the cut goes through a handle of
  /// its own.
  void take_back(LARGE_INTEGER start, DWORD written) const {
    const Handle writer(open_handle(host_, GENERIC_WRITE, OPEN_EXISTING));
    if (writer.get() == INVALID_HANDLE_VALUE) return;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(writer.get(), &size) || size.QuadPart != start.QuadPart + written) return;
    if (SetFilePointerEx(writer.get(), start, nullptr, FILE_BEGIN) && SetEndOfFile(writer.get())) {
      FlushFileBuffers(writer.get());
    }
  }

  Handle handle_;
  std::wstring host_;
  LARGE_INTEGER last_start_{};  ///< where the last append began
  DWORD last_written_ = 0;      ///< how many bytes it wrote; 0 once taken back
};

/// Whether the process `process` still runs. One that cannot be asked
/// counts as running.
bool process_running(unsigned long process) {
  if (process > MAXDWORD) return true;
  const HANDLE handle = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(process));
  if (handle == nullptr) return GetLastError() != ERROR_INVALID_PARAMETER;
  DWORD code = 0;
  const bool running = !GetExitCodeProcess(handle, &code) || code == STILL_ACTIVE;
  CloseHandle(handle);
  return running;
}

/// Removes the new files that copies of the program no longer running left
/// in the folder of `host`: one stopped while it wrote such a file.
void remove_leftovers(const std::wstring& host) {
  const std::wstring folder = folder_part(host);
  if (folder.empty()) return;
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW((folder + L".inkwick-*.new").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::optional<unsigned long> maker = maker_of_new_file(to_utf8(found.cFileName));
    if (!maker || *maker == GetCurrentProcessId() || process_running(*maker)) continue;
    DeleteFileW((folder + found.cFileName).c_str());
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

/// A new file beside `host` under a name no one else uses, holding its text
/// durably, until it is moved to `host` in one step.
class WindowsNewFile final : public NewFile {
 public:
  WindowsNewFile(std::wstring host, DWORD how) : host_(std::move(host)), how_(how) {}
  ~WindowsNewFile() override {
    if (!named_.empty()) DeleteFileW(named_.c_str());
  }
  WindowsNewFile(const WindowsNewFile&) = delete;
  WindowsNewFile& operator=(const WindowsNewFile&) = delete;

  /// Makes the file and writes `stored` into it, after the first `copied`
  /// bytes of the file open at `source`, where there are any.
  std::error_code write(std::string_view stored, HANDLE source = INVALID_HANDLE_VALUE, std::uint64_t copied = 0) {
    static std::atomic<unsigned long> made = 0;
    const std::wstring folder = folder_part(host_);
    for (int attempt = 0; attempt < 100; ++attempt) {
      const std::wstring named = folder + to_wide(new_file_name(GetCurrentProcessId(), made++));
      Handle file(open_handle(named, GENERIC_WRITE, CREATE_NEW));
      if (file.get() == INVALID_HANDLE_VALUE) {
        if (GetLastError() == ERROR_FILE_EXISTS || GetLastError() == ERROR_ALREADY_EXISTS) continue;
        return last_error();
      }
      named_ = named;
      if (copied > 0) {
        if (const std::error_code error = copy_start(source, file.get(), copied)) return error;
      }
      DWORD written = 0;
      const std::error_code error = write_and_flush(file.get(), stored, written);
      size_ += written;
      return error;
    }
    return std::make_error_code(std::errc::file_exists);
  }

  /// The move is written through to the disk before it returns: it is done
  /// whole, folder and all, or not at all.
  Placed place() override {
    if (waiting_for_shared_access([&] { return move_into_place(); })) {
      named_.clear();
      return {true, {}};
    }
    const DWORD why = GetLastError();
    if (why == ERROR_ALREADY_EXISTS || why == ERROR_FILE_EXISTS) return {false, std::make_error_code(std::errc::file_exists)};
    return {false, {static_cast<int>(why), std::system_category()}};
  }

  /// Moves the file to its host in one step. Windows moves nothing over a
  /// file that is open, even one opened to share its deletion as every handle
  /// of this program is, unless asked for the semantics of POSIX: a change
  /// holds its ledger open for the lock, and so does every copy waiting for
  /// that lock. The open handles keep the old file then, and the copies
  /// waiting on it find it gone from its name once they have the lock.
  bool move_into_place() {
    if (MoveFileExW(named_.c_str(), host_.c_str(), how_ | MOVEFILE_WRITE_THROUGH)) return true;
    if ((how_ & MOVEFILE_REPLACE_EXISTING) == 0 || GetLastError() != ERROR_ACCESS_DENIED) return false;
    return move_over_open_file();
  }

  /// Renames with the semantics of POSIX, which take the name from a file
  /// still open: the systems that have them (NTFS since Windows 10) do it;
  /// older ones refuse the request.
  bool move_over_open_file() {
    const Handle file(CreateFileW(named_.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) return false;
    // Windows 10's names for these, which the headers declare for it alone.
    constexpr auto kRenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);
    constexpr DWORD kReplaceIfExists = 0x1;
    constexpr DWORD kPosixSemantics = 0x2;
    const DWORD flags = kReplaceIfExists | kPosixSemantics;
    static_assert(offsetof(FILE_RENAME_INFO, RootDirectory) >= sizeof flags, "the flags open the request");

    const std::size_t name_bytes = host_.size() * sizeof(wchar_t);
    std::vector<std::byte> request(sizeof(FILE_RENAME_INFO) + name_bytes);  // room for the ending NUL
    std::memcpy(request.data(), &flags, sizeof flags);
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(request.data());
    rename->FileNameLength = static_cast<DWORD>(name_bytes);
    std::memcpy(rename->FileName, host_.data(), name_bytes);
    return SetFileInformationByHandle(file.get(), kRenameInfoEx, rename, static_cast<DWORD>(request.size())) != 0;
  }

  /// Keeps the new file as the unfinished change of the ledger it is for,
  /// whose file the host knows by the number `ledger`, before it is written
  /// into that ledger in place: seals it (see unfinished_change.h), flushes
  /// it and gives it its name beside the ledger. From then on the change is
  /// made; the caller removes the file once it is written. Where this fails,
  /// the new file stays what it was, and goes with this object.
  std::error_code keep_unfinished(const std::wstring& unfinished, std::uint64_t ledger) {
    {
      const Handle file(open_handle(named_, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING));
      if (file.get() == INVALID_HANDLE_VALUE) return last_error();
      // Checked as it stands on the disk, as whoever finishes it checks it.
      text::StoredCheck check;
      if (const std::error_code error = check_start(file.get(), size_, check)) return error;
      DWORD written = 0;
      if (const std::error_code error = write_and_flush(file.get(), seal_of({size_, check.value(), ledger}), written)) {
        return error;
      }
    }
    if (!waiting_for_shared_access([&] {
          return MoveFileExW(named_.c_str(), unfinished.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
        })) {
      return last_error();
    }
    named_.clear();
    return {};
  }

  /// Marked for deletion through a handle of its own, which is what holds
  /// the lock: the file goes when that handle is closed.
  std::error_code take_back() override {
    const Handle at(CreateFileW(host_.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (at.get() == INVALID_HANDLE_VALUE) return last_error();
    const AppendLock lock(at.get());
    if (lock.error()) return lock.error();
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(at.get(), &size)) return last_error();
    if (static_cast<ULONGLONG>(size.QuadPart) != size_) return make_error_code(FileProblem::appended_since);
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    if (!SetFileInformationByHandle(at.get(), FileDispositionInfo, &disposition, sizeof disposition)) {
      return last_error();
    }
    return {};
  }

 private:
  /// Copies the first `length` bytes of the file open at `from` to `to`;
  /// the offset of `from` is left after them.
  std::error_code copy_start(HANDLE from, HANDLE to, std::uint64_t length) {
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(from, start, nullptr, FILE_BEGIN)) return last_error();
    return copy_bytes(from, to, length, size_);
  }

  std::wstring host_;
  DWORD how_;
  ULONGLONG size_ = 0;  ///< the bytes written
  std::wstring named_;  ///< the file's own name until it is moved
};

/// Why what stands at `host` cannot be replaced by a new file; nothing when
/// it is a regular file or nothing stands there.
std::error_code irregularity_at(const std::wstring& host) {
  if (host.empty()) return {ERROR_INVALID_NAME, std::system_category()};
  const DWORD attributes = attributes_of(host);
  if (attributes == INVALID_FILE_ATTRIBUTES) return {};
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return std::make_error_code(std::errc::is_a_directory);
  return {};
}

/// A new file for `host`, written and flushed, not yet in place.
Opened<NewFile> prepare_at(const std::wstring& host, std::string_view text, DWORD how) {
  if (const std::error_code error = irregularity_at(host)) return {nullptr, error};
  remove_leftovers(host);
  auto file = std::make_unique<WindowsNewFile>(host, how);
  if (const std::error_code error = file->write(to_stored_text(text))) return {nullptr, error};
  return {std::move(file), {}};
}

/// Reads every stored byte of the file from its start.
std::error_code read_whole(HANDLE handle, std::string& bytes) {
  bytes.clear();
  LARGE_INTEGER start{};
  if (!SetFilePointerEx(handle, start, nullptr, FILE_BEGIN)) return last_error();
  char buffer[1 << 16];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(handle, buffer, sizeof buffer, &got, nullptr)) return last_error();
    if (got == 0) return {};
    bytes.append(buffer, got);
  }
}

class WindowsRewritableFile final : public RewritableFile {
 public:
  WindowsRewritableFile(HANDLE handle, std::wstring host) : handle_(handle), host_(std::move(host)) {}

  /// Takes the append lock; false with the reason when it cannot be had.
  bool lock(std::error_code& error) {
    lock_ = std::make_unique<AppendLock>(handle_.get());
    error = lock_->error();
    return !error;
  }

  [[nodiscard]] bool still_in_place() const { return still_at_path(handle_.get()); }

  /// Finishes, under the lock, the change that a copy stopped while it wrote
  /// into the file in place; the file is then read from its start.
  std::error_code finish_change_first() {
    if (!has_unfinished_change(host_)) return {};
    if (const std::error_code error = finish_unfinished_change(handle_.get(), host_)) return error;
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(handle_.get(), start, nullptr, FILE_BEGIN)) return last_error();
    return {};
  }

  std::error_code read_stored(std::string& bytes) override { return read_whole(handle_.get(), bytes); }

  ReadResult read_stored_piece(std::span<char> buffer) override {
    DWORD got = 0;
    const DWORD wanted = buffer.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(buffer.size());
    if (!ReadFile(handle_.get(), buffer.data(), wanted, &got, nullptr)) return {0, last_error()};
    return {got, {}};
  }

  std::error_code replace_stored(std::string_view bytes) override {
    remove_leftovers(host_);
    // The replace that a typed Y uses for a new ledger.
    WindowsNewFile replacement(host_, MOVEFILE_REPLACE_EXISTING);
    if (const std::error_code error = replacement.write(bytes)) return error;
    const Placed placed = replacement.place();
    if (placed.in_place) {
      mark_replaced();
      return placed.error;
    }
    if (!can_be_written_in_place(placed.error)) return placed.error;
    // Systems without a rename over an open file (before Windows 10, Wine,
    // some shares): the new bytes go into the ledger itself, still under the
    // lock, kept whole beside it until they are all written.
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(handle_.get(), &size)) return last_error();
    return write_in_place_kept(replacement, 0, bytes, size);
  }

  std::error_code replace_stored_end(std::uint64_t kept, std::string_view bytes,
                                     const std::function<std::error_code()>& before_placing) override {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(handle_.get(), &size)) return last_error();
    if (kept > static_cast<std::uint64_t>(size.QuadPart)) return std::make_error_code(std::errc::invalid_argument);
    if (bytes.empty() && kept > 0) {
      if (before_placing) {
        if (const std::error_code error = before_placing()) return error;
      }
      return write_in_place(kept, bytes, size).error;
    }
    remove_leftovers(host_);
    WindowsNewFile replacement(host_, MOVEFILE_REPLACE_EXISTING);
    if (const std::error_code error = replacement.write(bytes, handle_.get(), kept)) return error;
    if (before_placing) {
      if (const std::error_code error = before_placing()) return error;
    }
    const Placed placed = replacement.place();
    if (placed.in_place) {
      mark_replaced();
      return placed.error;
    }
    if (!can_be_written_in_place(placed.error)) return placed.error;
    return write_in_place_kept(replacement, kept, bytes, size);
  }

 private:
  /// Tells the copies that hold the file this one replaced, and wait for its
  /// lock, to open the new one.
  void mark_replaced() { SetFileTime(handle_.get(), nullptr, nullptr, &kReplacedMark); }

  /// Whether a failed rename was refused for the open ledger, or for want
  /// of a rename that takes a name from an open file.
  static bool can_be_written_in_place(std::error_code refused) {
    if (refused.category() != std::system_category()) return false;
    const auto why = static_cast<DWORD>(refused.value());
    return why == ERROR_ACCESS_DENIED || why == ERROR_SHARING_VIOLATION || why == ERROR_INVALID_PARAMETER ||
           why == ERROR_NOT_SUPPORTED;
  }

  /// How a write into the file itself ended.
  struct InPlace {
    std::error_code error;
    bool as_it_was = true;  ///< the file holds what it held before
  };

  /// Writes `bytes` into the file itself at `kept` and ends it there. Where
  /// that only adds to the file, of `size` bytes, a failed write is cut off
  /// again.
  InPlace write_in_place(std::uint64_t kept, std::string_view bytes, LARGE_INTEGER size) {
    LARGE_INTEGER start{};
    start.QuadPart = static_cast<LONGLONG>(kept);
    if (!SetFilePointerEx(handle_.get(), start, nullptr, FILE_BEGIN)) return {last_error()};
    DWORD written = 0;
    std::error_code error = write_and_flush(handle_.get(), bytes, written);
    if (!error && (!SetEndOfFile(handle_.get()) || !FlushFileBuffers(handle_.get()))) error = last_error();
    if (!error) return {{}, false};
    if (written == 0) return {error};
    const bool cut_back = start.QuadPart == size.QuadPart &&
                          SetFilePointerEx(handle_.get(), start, nullptr, FILE_BEGIN) && SetEndOfFile(handle_.get());
    if (cut_back) FlushFileBuffers(handle_.get());
    return {error, cut_back};
  }

  /// The same, for a change that is not one step so: the new ledger,
  /// `replacement`, is kept beside the file as its unfinished change first
  /// (see unfinished_change.h), so that a copy stopped in the middle of the
  /// write leaves the next open of the file to finish it, and readers wait
  /// until it is written. Where the write fails with the file as it was,
  /// nothing is kept; where it fails part-way, the change stays kept, and
  /// is finished by the next open.
  std::error_code write_in_place_kept(WindowsNewFile& replacement, std::uint64_t kept, std::string_view bytes,
                                      LARGE_INTEGER size) {
    const std::optional<std::uint64_t> ledger = file_number(handle_.get());
    if (!ledger) return last_error();
    const std::wstring unfinished = unfinished_change_at(host_);
    if (const std::error_code error = replacement.keep_unfinished(unfinished, *ledger)) return error;
    const WritingInPlaceLock readers(handle_.get());
    if (readers.error()) {
      static_cast<void>(remove_at(unfinished));
      return readers.error();
    }
    const InPlace written = write_in_place(kept, bytes, size);
    if (written.error) {
      if (written.as_it_was) static_cast<void>(remove_at(unfinished));
      return written.error;
    }
    // The change is made: where what was kept cannot go yet, the next open
    // finds it, writes the same bytes again and removes it before it goes on.
    static_cast<void>(remove_at(unfinished));
    return {};
  }

  Handle handle_;
  std::wstring host_;
  std::unique_ptr<AppendLock> lock_;  ///< released before the file is closed
};

/// The full path Windows makes of `path`, split into its folder and name.
std::optional<std::pair<std::wstring, std::wstring>> folder_and_name(const std::string& path) {
  const std::wstring whole = place_of(path).real;
  if (whole.empty()) return std::nullopt;
  const std::size_t last = whole.find_last_of(L'\\');
  if (last == std::wstring::npos || last + 1 == whole.size()) return std::nullopt;
  return std::pair{whole.substr(0, last + 1), whole.substr(last + 1)};
}

/// A full host path as the user writes it: without the "\\?\" that lets
/// it pass 260 characters, a share as "\\server\share".
std::wstring as_written(std::wstring host) {
  if (host.starts_with(kLongSharePrefix)) return L"\\\\" + host.substr(kLongSharePrefix.size());
  if (host.starts_with(kLongPrefix)) host.erase(0, kLongPrefix.size());
  return host;
}

/// Makes the user's copy of a file the real place refused to write: its
/// folders, and the file as it stood there, if it stood. Returns false when
/// the copy cannot be made.
bool start_copy(const HostPlace& place) {
  if (!make_folders_leading_to(place.copy)) return false;
  if (!exists(place.real)) return true;
  return CopyFileW(place.real.c_str(), place.copy.c_str(), TRUE) != 0 || GetLastError() == ERROR_FILE_EXISTS;
}

/// A new file for the path kept at `place`: in the real place, or in the
/// user's copy where one stands already or the real place may not be written.
Opened<NewFile> prepare(const HostPlace& place, std::string_view text, bool replacing) {
  const DWORD how = replacing ? MOVEFILE_REPLACE_EXISTING : 0;
  if (place.has_copy()) {
    if (!replacing) return {nullptr, std::make_error_code(std::errc::file_exists)};
    return prepare_at(place.copy, text, how);
  }
  Opened<NewFile> prepared = prepare_at(place.real, text, how);
  if (prepared.file || !place.copies(prepared.error)) return prepared;
  if (!replacing && exists(place.real)) return {nullptr, std::make_error_code(std::errc::file_exists)};
  if (!make_folders_leading_to(place.copy)) return prepared;
  return prepare_at(place.copy, text, how);
}

class WindowsFileSystem final : public FileSystem {
 public:
  /// A ledger that a change is being written into in place is read once it
  /// is written; one that a copy stopped while it wrote it into it, once the
  /// change is finished.
  Opened<InputFile> open_for_reading(const std::string& path) override {
    const std::wstring host = place_of(path).kept();
    for (int finished = 0;; ++finished) {
      std::error_code error;
      const HANDLE handle = open_regular(host, GENERIC_READ, OPEN_EXISTING, error);
      if (handle == INVALID_HANDLE_VALUE) return {nullptr, error};
      auto file = std::make_unique<WindowsInputFile>(handle);
      if ((error = file->lock_error())) return {nullptr, error};
      if (finished == kMostReopens || !has_unfinished_change(host)) return {std::move(file), {}};
      file.reset();
      if ((error = finish_change_of(host))) return {nullptr, error};
    }
  }

  Opened<NewFile> prepare_new_file(const std::string& path, std::string_view text) override {
    return prepare(place_of(path), text, false);
  }

  Opened<NewFile> prepare_replacement(const std::string& path, std::string_view text) override {
    return prepare(place_of(path), text, true);
  }

  Opened<RewritableFile> open_for_rewriting(const std::string& path) override {
    const HostPlace place = place_of(path);
    for (int reopened = 0;; ++reopened) {
      std::wstring host = place.kept();
      std::error_code error;
      HANDLE handle = open_regular(host, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING, error);
      if (handle == INVALID_HANDLE_VALUE && host == place.real && place.copies(error) && start_copy(place)) {
        host = place.copy;
        std::error_code copy_error;
        handle = open_regular(host, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING, copy_error);
      }
      if (handle == INVALID_HANDLE_VALUE) return {nullptr, error};
      auto file = std::make_unique<WindowsRewritableFile>(handle, host);
      if (!file->lock(error)) return {nullptr, error};
      if (!file->still_in_place() && reopened < kMostReopens) continue;
      if ((error = file->finish_change_first())) return {nullptr, error};
      return {std::move(file), {}};
    }
  }

  std::error_code remove_file(const std::string& path) override {
    const std::wstring host = place_of(path).kept();
    if (host.empty()) return {ERROR_INVALID_NAME, std::system_category()};
    return remove_at(host);
  }

  Opened<OutputFile> open_for_appending(const std::string& path) override {
    const HostPlace place = place_of(path);
    std::wstring host = place.kept();
    std::error_code error;
    HANDLE handle = open_appending(host, error);
    if (handle == INVALID_HANDLE_VALUE && host == place.real && place.copies(error) && start_copy(place)) {
      host = place.copy;
      std::error_code copy_error;
      handle = open_appending(host, copy_error);
    }
    if (handle == INVALID_HANDLE_VALUE) return {nullptr, error};
    return {std::make_unique<WindowsOutputFile>(handle, host), {}};
  }

  Probe probe(const std::string& path) override {
    const std::wstring host = place_of(path).kept();
    if (host.empty()) return {FileState::unusable, {ERROR_INVALID_NAME, std::system_category()}};
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(host.c_str(), GetFileExInfoStandard, &data)) {
      const DWORD why = GetLastError();
      if (why == ERROR_FILE_NOT_FOUND || why == ERROR_PATH_NOT_FOUND) return {FileState::absent, {}};
      return {FileState::unusable, {static_cast<int>(why), std::system_category()}};
    }
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      return {FileState::unusable, std::make_error_code(std::errc::is_a_directory)};
    }
    const bool empty = data.nFileSizeHigh == 0 && data.nFileSizeLow == 0;
    return {empty ? FileState::empty : FileState::holds_text, {}};
  }

  std::string host_name(const std::string& path) override {
    const std::string name = to_utf8(as_written(place_of(path).kept()));
    return name == path ? std::string() : name;
  }

  bool folder_exists(const std::string& path) override {
    const HostPlace place = place_of(path);
    return is_folder(place.real) || is_folder(place.copy);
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

 private:
  static HANDLE open_appending(const std::wstring& host, std::error_code& error) {
    // Appending by FILE_APPEND_DATA alone lets the system put every write at
    // the end of the file, whoever else is writing.
    return open_regular(host, FILE_APPEND_DATA | GENERIC_READ, OPEN_ALWAYS, error);
  }

  static bool is_folder(const std::wstring& host) {
    const DWORD attributes = attributes_of(host);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  }
};

}  // namespace

Result<std::unique_ptr<FileSystem>> native_file_system() {
  return std::unique_ptr<FileSystem>(std::make_unique<WindowsFileSystem>());
}

}  // namespace inkwick::platform
