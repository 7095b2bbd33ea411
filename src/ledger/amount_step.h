// The amount step: the third question of every entry. It reads the amount,
// checks it, completes it to digits, a point and two digits, confirms amounts
// that look unusual, and offers to re-enter one that fails the checks.
#pragma once

#include <cstddef>
#include <string>

#include "shell/dialogue.h"

namespace inkwick::ledger {

struct Amount {
  std::string field;         ///< the text that stands in the entry line
  bool dollar = true;        ///< write "$" in front of it
  std::size_t overflow = 0;  ///< field length minus 6 when it is 7 or more
};

/// Asks for the amount until an attempt passes or the user keeps a flawed one.
Amount ask_amount(shell::Dialogue& dialogue);

}  // namespace inkwick::ledger
