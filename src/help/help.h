// Program information and the help topics menu with its pages.
#pragma once

#include "shell/dialogue.h"

namespace inkwick::help {

/// Prints the program-information page, then shows the help topics menu and
/// the pages the user picks until the user chooses '8' or presses Enter
/// alone. Touches no file.
void show_help(shell::Dialogue& dialogue);

}  // namespace inkwick::help
