#include "ledger/entries.h"

namespace inkwick::ledger {

shell::Outcome enter_entries(shell::Dialogue& dialogue, platform::FileSystem& /*files*/, shell::RunState& /*state*/) {
  dialogue.say("\n\t\tNew Entry\n\n");
  return shell::Outcome::back_to_menu;
}

}  // namespace inkwick::ledger
