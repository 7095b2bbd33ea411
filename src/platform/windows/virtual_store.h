// Where Windows keeps what a program writes under C:\Program Files when the
// user's account may not write there: the user's own copy of that folder,
// %LOCALAPPDATA%\VirtualStore\Program Files. A standard account can read
// C:\Program Files but not write to it, so the recent-logs file and the
// ledgers of the default folder are kept there for such a user, while the
// program goes on speaking of them by their addresses under C:\Program Files.
#pragma once

#include <string>
#include <string_view>

namespace inkwick::platform {

/// The full host path ("\\?\" form, as host_path() makes it) of the user's
/// copy of `host`, when `host` lies under C:\Program Files; empty otherwise
/// or when the user's local application data folder is unknown.
std::wstring virtual_store_copy(std::wstring_view host);

/// The user's copy of C:\Program Files, as the user would type it; empty
/// when the user's local application data folder is unknown.
std::wstring virtual_store_folder();

/// Makes the folders that lead to `host`, a file's full host path, as far as
/// they are missing. Returns false when one of them cannot be made.
bool make_folders_leading_to(const std::wstring& host);

}  // namespace inkwick::platform
