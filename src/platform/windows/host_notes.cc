#include "platform/host_notes.h"

#include "platform/windows/host_path.h"
#include "platform/windows/virtual_store.h"

namespace inkwick::platform {
namespace {

constexpr std::string_view kProgramFilesKeptBefore =
    "A standard account may not write to C:\\Program Files. For such an account, an inkwick whose full "
    "address is in c:\\program files, and the recent-logs file, are kept instead in your own copy of that "
    "folder, ";
constexpr std::string_view kProgramFilesKeptAfter =
    "; the program still shows the address as you typed it. If your inkwick is not in C:\\Program Files, "
    "look for it there.";
/// The copy's folder where the user's own folder for application data cannot be told.
constexpr std::string_view kUnknownVirtualStore = "%LOCALAPPDATA%\\VirtualStore\\Program Files";

}  // namespace

// C:\ is the real drive; there is nothing to explain.
std::string_view where_drive_c_lives() { return {}; }

// What Windows does for a program that writes to C:\Program Files without
// the right to, this program does for itself (see virtual_store.h).
std::string where_program_files_is_kept() {
  std::string folder = to_utf8(virtual_store_folder());
  if (folder.empty()) folder = kUnknownVirtualStore;
  std::string note(kProgramFilesKeptBefore);
  note.append(folder).append(kProgramFilesKeptAfter);
  return note;
}

std::string drive_c_folder() { return {}; }

std::string_view environment_variables() { return {}; }

// The page's steps remove the program itself.
std::string_view how_to_remove_the_program() { return {}; }

}  // namespace inkwick::platform
