/*
 * Converts the program's byte strings to UTF-16 for Windows calls and back. to_wide() cuts its
 * input into runs and appends each in its own code page. host_path() builds on it and resolves the
 * result to a full path before adding a long prefix, because Windows takes what follows that
 * prefix literally and no longer works out "..", "/" or the current folder. Conversions call
 * Windows twice, first for the size, then for the text.
 */
#include "platform/windows/host_path.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstddef>

#include "text/utf8.h"

namespace inkwick::platform {
namespace {

constexpr std::wstring_view kLongPrefix = L"\\\\?\\";
constexpr std::wstring_view kLongSharePrefix = L"\\\\?\\UNC\\";
constexpr std::wstring_view kSharePrefix = L"\\\\";
constexpr std::wstring_view kDevicePrefix = L"\\\\.\\";

/// Whether the first character of `text` is ASCII or a valid UTF-8 sequence.
bool starts_with_valid_character(std::string_view text) {
  return static_cast<unsigned char>(text.front()) < 0x80 || text::first_character_length(text) > 1;
}

/// Appends `bytes` read in `code_page` to `wide`.
void append_converted(std::wstring& wide, std::string_view bytes, UINT code_page) {
  if (bytes.empty()) return;
  const int size = static_cast<int>(bytes.size());
  const int needed = MultiByteToWideChar(code_page, 0, bytes.data(), size, nullptr, 0);
  if (needed <= 0) return;
  const std::size_t start = wide.size();
  wide.resize(start + static_cast<std::size_t>(needed));
  MultiByteToWideChar(code_page, 0, bytes.data(), size, wide.data() + start, needed);
}

}  // namespace

std::wstring to_wide(std::string_view text) {
  std::wstring wide;
  while (!text.empty()) {
    // One run of valid UTF-8, or one run of stray bytes.
    const bool valid = starts_with_valid_character(text);
    std::size_t run = 0;
    // A run ends where validity changes: "a\xE9b" is cut into "a", the stray E9 and "b".
    while (run < text.size() && starts_with_valid_character(text.substr(run)) == valid) {
      run += text::first_character_length(text.substr(run));
    }
    append_converted(wide, text.substr(0, run), valid ? CP_UTF8 : CP_ACP);
    text.remove_prefix(run);
  }
  return wide;
}

std::string to_utf8(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int needed = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return {};
  std::string bytes(static_cast<std::size_t>(needed), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, bytes.data(), needed, nullptr, nullptr);
  return bytes;
}

std::wstring host_path(std::string_view path) {
  const std::wstring wide = to_wide(path);
  if (wide.empty() || wide.starts_with(kLongPrefix)) return wide;
  const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return wide;
  std::wstring full(needed, L'\0');
  const DWORD length = GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
  // The first call's size counts the closing null, a successful second call's does not, so
  // `needed` or more means the path outgrew the buffer in between.
  if (length == 0 || length >= needed) return wide;
  full.resize(length);
  // Device paths also start with "\\", so they are tested before shares; \\.\NUL would otherwise
  // become \\?\UNC\.\NUL.
  if (full.starts_with(kDevicePrefix)) return full;
  if (full.starts_with(kSharePrefix)) return std::wstring(kLongSharePrefix) + full.substr(kSharePrefix.size());
  return std::wstring(kLongPrefix) + full;
}

}  // namespace inkwick::platform
