// What Windows allows as the name of a file or folder. Both builds apply the
// same rules, so a name that cannot be a file on Windows is refused everywhere.
#pragma once

#include <string>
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

/// A component as Windows opens it: the last component of a path loses all
/// its trailing dots and blanks, any other component one trailing dot only.
/// "." and ".." stay as they are.
std::string_view component_as_opened(std::string_view component, bool last);

/// What keeps a name typed for a new file from being one on Windows. The
/// name is the file name's stem: a dot or a blank at its end stays, as an
/// extension follows it.
enum class NameFault {
  none,
  forbidden_character,  ///< one of \ / : * ? " < > | or a control character
  device_name,          ///< CON, PRN, AUX, NUL, COM1-COM9, LPT1-LPT9
};
NameFault name_fault(std::string_view name);

/// Whether `path` begins with a drive letter and a colon.
bool has_drive_prefix(std::string_view path);

/// A drive-relative address ("C:Ledgers") or one rooted without a drive
/// ("\Ledgers") anchored at the root of its drive, C: when none is named:
/// "C:\Ledgers". Windows would resolve both against a working folder that
/// differs from run to run and from host to host; the program never does.
/// Every other address is returned unchanged.
std::string anchored_at_drive_root(std::string_view path);

/// Whether `path` begins with two separators: a network or device address.
bool is_network_or_device_address(std::string_view path);

/// Whether every component of a Windows path (split at '\\' or '/', after a
/// leading drive letter and colon) could name a file or folder. "." and ".."
/// are allowed.
bool has_openable_names(std::string_view path);

}  // namespace inkwick::platform
