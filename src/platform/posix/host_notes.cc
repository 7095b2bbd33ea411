#include "platform/host_notes.h"

namespace inkwick::platform {

// The rule default_drives_folder() follows, as the user reads it.
std::string_view where_drive_c_lives() {
  return "On this computer, C:\\ is the folder <drives>/c, where <drives> is the drives "
         "folder: $INKWICK_DRIVES if it is set, else $XDG_DATA_HOME/inkwick/drives "
         "(by default ~/.local/share/inkwick/drives).";
}

}  // namespace inkwick::platform
