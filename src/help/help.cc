#include "help/help.h"

namespace inkwick::help {

void show_help(shell::Dialogue& dialogue) {
  dialogue.say("\n\t\t\tProgram Information\n\n");
  dialogue.say("\t\t\tVersion 1.1 2006\n");
}

}  // namespace inkwick::help
