#include "platform/host_notes.h"

namespace inkwick::platform {

// C:\ is the real drive; there is nothing to explain.
std::string_view where_drive_c_lives() { return {}; }

}  // namespace inkwick::platform
