#include "ledger/create.h"

namespace inkwick::ledger {

shell::Outcome create_ledger(shell::Dialogue& dialogue, platform::FileSystem& /*files*/, shell::RunState& /*state*/) {
  dialogue.say("\n\t\tNew Inkwick\n");
  return shell::Outcome::back_to_menu;
}

}  // namespace inkwick::ledger
