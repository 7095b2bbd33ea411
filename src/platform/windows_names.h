// What Windows allows as the name of a file or folder. Both builds apply the
// same rules, so a name that cannot be a file on Windows is refused everywhere.
#pragma once

#include <string_view>

namespace inkwick::platform {

/// Characters Windows forbids in a name: < > : " / \ | ? * and controls.
bool is_forbidden_in_name(char c);

/// Names reserved for devices (CON, PRN, AUX, NUL, COM1-COM9, LPT1-LPT9) in
/// any case, with or without an extension: opening one reaches a device, not
/// a file, and whatever is written there is lost.
bool is_device_name(std::string_view name);

/// The name as Windows stores it: trailing dots and blanks dropped.
std::string_view without_trailing_dots_and_blanks(std::string_view name);

/// Whether every component of a Windows path (split at '\\' or '/', after a
/// leading drive letter and colon) could name a file or folder. "." and ".."
/// are allowed.
bool has_openable_names(std::string_view path);

}  // namespace inkwick::platform
