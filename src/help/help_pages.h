// The seven help pages: each a heading and a list of points, ending with the
// pause that leads back to the help topics menu.
#pragma once

#include "shell/dialogue.h"

namespace inkwick::help {

/// Whether `topic` is the help-topic choice of a page: '1' to '7'.
bool is_page(char topic);

/// Prints the page of `topic` ('1' to '7') whole, waiting at its pauses; the
/// last is the closing pause. Prints nothing for any other character.
void show_page(shell::Dialogue& dialogue, char topic);

}  // namespace inkwick::help
