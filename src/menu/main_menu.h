// The program's outermost layer: the banner, then the main menu loop.
#pragma once

#include "platform/console.h"
#include "platform/file_system.h"

namespace inkwick::menu {

/// Runs the whole program on the given console and file system until the
/// user exits, a numbered error ends it, or the console input ends.
void run_program(platform::Console& console, platform::FileSystem& files);

}  // namespace inkwick::menu
