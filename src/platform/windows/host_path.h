// How a path the program speaks (UTF-8 text, Windows form) reaches the wide
// file functions of Windows.
#pragma once

#include <string>
#include <string_view>

namespace inkwick::platform {

/// `text` in UTF-16. Valid UTF-8 is converted as such; bytes that are no part
/// of valid UTF-8 are read in the system's ANSI code page, as the narrow file
/// functions would read them, so names written by older single-byte programs
/// still reach their files.
std::wstring to_wide(std::string_view text);

/// UTF-16 text in UTF-8; a surrogate without its partner becomes U+FFFD.
std::string to_utf8(std::wstring_view wide);

/// `path` in UTF-16 as a full path in the "\\?\" form (or "\\?\UNC\" for a
/// share), resolved against the current folder, so that addresses past 260
/// characters work. A path that cannot be resolved is only converted.
std::wstring host_path(std::string_view path);

}  // namespace inkwick::platform
