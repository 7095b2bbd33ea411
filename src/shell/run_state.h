// What the main menu loop keeps for the whole run and hands from one
// operation to the next: create chains into entries, entries into the view.
#pragma once

#include <string>

#include "storage/recent_logs.h"

namespace inkwick::shell {

struct RunState {
  /// The recent-logs file's address, fixed for the run.
  const std::string recent_logs_address{storage::kRecentLogsAddress};
  /// The main menu answer, upper-cased; a follow-on offer rewrites it to 'N'
  /// or 'V' so the same pass runs the next operation.
  char menu_choice = 0;
  /// The full address of the ledger the last operation worked on.
  std::string current_full_address;
  /// Set with 'N' by the create dialogue: the entry dialogue skips the picker.
  bool chained_entry = false;
  /// Set with 'V' by the entry dialogue: the view skips the picker.
  bool chained_view = false;
};

/// How an operation hands control back to the main menu loop.
enum class Outcome {
  back_to_menu,  ///< the loop goes on
  end_program,   ///< a numbered error was shown and acknowledged
};

}  // namespace inkwick::shell
