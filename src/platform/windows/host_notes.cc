#include "platform/host_notes.h"

namespace inkwick::platform {

// C:\ is the real drive; there is nothing to explain.
std::string_view where_drive_c_lives() { return {}; }

std::string drive_c_folder() { return {}; }

std::string_view environment_variables() { return {}; }

// The page's steps remove the program itself.
std::string_view how_to_remove_the_program() { return {}; }

}  // namespace inkwick::platform
