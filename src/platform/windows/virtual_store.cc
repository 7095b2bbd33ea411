/*
 * Maps a path under C:\Program Files to the user's own copy of it and makes the folders a file
 * needs. An environment value that cannot be read becomes an empty string, and that emptiness
 * travels up through the folder lookup to the mapping, so callers test for empty instead of an
 * error code. Making folders shares no state with the mapping.
 */
#include "platform/windows/virtual_store.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "platform/windows/host_path.h"

namespace inkwick::platform {
namespace {

constexpr std::wstring_view kLongPrefix = L"\\\\?\\";
constexpr std::wstring_view kProgramFiles = L"C:\\Program Files";
constexpr std::wstring_view kVirtualStore = L"\\VirtualStore\\Program Files";
constexpr std::wstring_view kLocalAppDataUnderProfile = L"\\AppData\\Local";

std::wstring environment_variable(const wchar_t* name) {
  // Without a buffer the call returns the size including the terminator, while a successful second
  // call returns the length without it: a value of 5 characters gives needed 6 and length 5. A
  // length of needed or more means the value grew between the calls, and it is then given up as
  // empty.
  const DWORD needed = GetEnvironmentVariableW(name, nullptr, 0);
  if (needed == 0) return {};
  std::wstring value(needed, L'\0');
  const DWORD length = GetEnvironmentVariableW(name, value.data(), needed);
  if (length == 0 || length >= needed) return {};
  value.resize(length);
  return value;
}

/// The user's local application data folder, without a final separator.
std::wstring local_app_data() {
  std::wstring folder = environment_variable(L"LOCALAPPDATA");
  if (folder.empty()) {
    const std::wstring profile = environment_variable(L"USERPROFILE");
    if (profile.empty()) return {};
    folder = profile + std::wstring(kLocalAppDataUnderProfile);
  }
  while (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/')) folder.pop_back();
  return folder;
}

bool same_ignoring_case(std::wstring_view a, std::wstring_view b) {
  return a.size() == b.size() &&
         CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
             CSTR_EQUAL;
}

}  // namespace

std::wstring virtual_store_folder() {
  const std::wstring folder = local_app_data();
  return folder.empty() ? folder : folder + std::wstring(kVirtualStore);
}

std::wstring virtual_store_copy(std::wstring_view host) {
  if (!host.starts_with(kLongPrefix)) return {};
  // From \\?\C:\Program Files\Ink\a.txt this leaves C:\Program Files\Ink\a.txt, where index 16
  // must hold a separator. That test keeps out C:\Program Files (x86), which has a blank there.
  const std::wstring_view full = host.substr(kLongPrefix.size());
  // Only what lies inside the folder: the folder itself stays where it is.
  if (full.size() <= kProgramFiles.size() + 1 || full[kProgramFiles.size()] != L'\\' ||
      !same_ignoring_case(full.substr(0, kProgramFiles.size()), kProgramFiles)) {
    return {};
  }
  const std::wstring folder = virtual_store_folder();
  if (folder.empty()) return {};
  const std::wstring store = host_path(to_utf8(folder));
  if (store.empty() || !store.starts_with(kLongPrefix)) return {};
  // The tail keeps its leading separator, as in \Ink\a.txt, so none is added.
  return store + std::wstring(full.substr(kProgramFiles.size()));
}

bool make_folders_leading_to(const std::wstring& host) {
  // Every separator past the drive's root ends a folder to make.
  const std::size_t root = host.find(L'\\', kLongPrefix.size());
  if (root == std::wstring::npos) return false;
  // For \\?\C:\a\b.txt the root separator is at index 6 and the next at 8, so \\?\C:\a is made;
  // b.txt has no separator after it and is left alone. Parents come before children, as
  // CreateDirectoryW makes one level at a time.
  for (std::size_t end = host.find(L'\\', root + 1); end != std::wstring::npos; end = host.find(L'\\', end + 1)) {
    const std::wstring folder = host.substr(0, end);
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
    // A folder that another process makes after the query above counts as made.
    if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
  }
  return true;
}

}  // namespace inkwick::platform
