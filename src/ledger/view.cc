#include "ledger/view.h"

namespace inkwick::ledger {

shell::Outcome view_ledger(shell::Dialogue& dialogue, platform::FileSystem& /*files*/, shell::RunState& /*state*/) {
  dialogue.say("\n\t\tView Inkwick\n\n");
  return shell::Outcome::back_to_menu;
}

}  // namespace inkwick::ledger
