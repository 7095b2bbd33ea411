// The amount step: the third question of every entry. It reads the amount,
// checks it, completes it to digits, a point and two digits, confirms amounts
// that look unusual, and offers to re-enter one that fails the checks.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "shell/dialogue.h"

namespace inkwick::ledger {

/// The most characters an amount answer may have.
inline constexpr std::size_t kLongestAmount = 19;

struct Amount {
  std::string field;         ///< the text that stands in the entry line
  bool dollar = true;        ///< write "$" in front of it
  std::size_t overflow = 0;  ///< field length minus 6 when it is 7 or more
};

/// Who the amount checks talk to: the entry dialogue, which shows every
/// message and asks every question, or a command that gives its answers in
/// advance.
class AmountTalk {
 public:
  virtual ~AmountTalk() = default;
  /// A message of the checks, exactly as the dialogue prints it.
  virtual void say(std::string_view text) = 0;
  /// A yes/no question the checks ask (such as "Is $12.00 the correct
  /// amount? (Y/N): "); true for yes.
  virtual bool confirm(std::string_view question) = 0;
};

/// How the checks of one answer came out.
enum class AmountCheck {
  passed,   ///< the amount stands as checked
  failed,   ///< an error was said; the dialogue offers to re-enter it
  refused,  ///< a confirmation was answered no; the dialogue asks again
};

struct CheckedAmount {
  AmountCheck result = AmountCheck::passed;
  Amount amount;  ///< as far as the checks completed it
};

/// The checks of one amount answer as typed (empty stands for "NA"): the
/// characters, the points, the size rules with their confirmations, and the
/// completion to two decimals.
CheckedAmount check_amount(std::string answer, AmountTalk& talk);

/// Asks for the amount until an attempt passes or the user keeps a flawed one.
Amount ask_amount(shell::Dialogue& dialogue);

}  // namespace inkwick::ledger
