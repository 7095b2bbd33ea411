// The entry dialogue: dated, checked expense entries appended to a ledger.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "shell/dialogue.h"
#include "shell/run_state.h"

namespace inkwick::ledger {

/// The most characters a description answer may have.
inline constexpr std::size_t kLongestDescription = 39;

/// Whether a description answer is refused: a '$' in it would read as an
/// amount in the view.
bool description_refused(std::string_view answer);

/// The description an accepted answer gives: "GAS" for an empty answer.
std::string description_from(std::string_view answer);

/// Takes the chained ledger or the user's pick, appends every entry the user
/// accepts, and on a yes to its offer sets 'V' and the chained-view flag.
/// Ends the program only through Error #3 or #4: #4 also for a record that
/// names the recent-logs file, before any question.
shell::Outcome enter_entries(shell::Dialogue& dialogue, platform::FileSystem& files, shell::RunState& state);

}  // namespace inkwick::ledger
