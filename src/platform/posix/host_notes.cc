#include "platform/host_notes.h"

#include <filesystem>
#include <optional>

#include "platform/posix/drives.h"

namespace inkwick::platform {

// The rule default_drives_folder() follows, as the user reads it.
std::string_view where_drive_c_lives() {
  return "On this computer, C:\\ is the folder <drives>/c, where <drives> is the drives "
         "folder: $INKWICK_DRIVES if it is set, else $XDG_DATA_HOME/inkwick/drives "
         "(by default ~/.local/share/inkwick/drives, in the home folder of $HOME or else of "
         "the password entry).";
}

// The drives folder is the user's own: C:\Program Files is written there.
std::string where_program_files_is_kept() { return {}; }

std::string drive_c_folder() {
  const std::optional<std::filesystem::path> drives = default_drives_folder();
  return drives ? (*drives / "c").string() : std::string();
}

std::string_view environment_variables() {
  return "INKWICK_DRIVES  the drives folder, which holds one folder per drive (c for C:\\)\n"
         "XDG_DATA_HOME   without INKWICK_DRIVES, the drives folder is $XDG_DATA_HOME/inkwick/drives\n"
         "HOME            without both, it is $HOME/.local/share/inkwick/drives (when HOME is\n"
         "                unset or empty, the home folder of the user's password entry)\n";
}

// The Debian package installs the program; removing it touches no ledger.
std::string_view how_to_remove_the_program() {
  return "If Inkwick was installed from its Debian package, remove it with 'sudo apt remove inkwick' "
         "(or 'sudo dpkg -r inkwick'). That removes the program alone: your ledgers and the "
         "recent-logs file stay in the drives folder until you delete them yourself.";
}

}  // namespace inkwick::platform
