#include "platform/host_notes.h"

namespace inkwick::platform {

// The rule default_drives_folder() follows, as the user reads it.
std::string_view where_drive_c_lives() {
  return "On this computer, C:\\ is the folder <drives>/c, where <drives> is the drives "
         "folder: $INKWICK_DRIVES if it is set, else $XDG_DATA_HOME/inkwick/drives "
         "(by default ~/.local/share/inkwick/drives).";
}

// The Debian package installs the program; removing it touches no ledger.
std::string_view how_to_remove_the_program() {
  return "If Inkwick was installed from its Debian package, remove it with 'sudo apt remove inkwick' "
         "(or 'sudo dpkg -r inkwick'). That removes the program alone: your ledgers and the "
         "recent-logs file stay in the drives folder until you delete them yourself.";
}

}  // namespace inkwick::platform
