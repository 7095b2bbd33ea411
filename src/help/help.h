// Program information and the help topics menu with its pages.
#pragma once

#include "shell/dialogue.h"

namespace inkwick::help {

/// Prints the program-information page, then runs the help topics menu until
/// the user leaves it.
void show_help(shell::Dialogue& dialogue);

}  // namespace inkwick::help
