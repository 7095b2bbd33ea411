#include "ledger/amount_step.h"

#include <cstddef>
#include <string>
#include <string_view>

#include "text/ascii.h"
#include "text/utf8.h"

namespace inkwick::ledger {
namespace {

constexpr std::string_view kAmountPrompt = "\nEnter amount: ";
constexpr std::size_t kAmountLimit = kLongestAmount + 1;
constexpr std::string_view kAfterAnswer = "\n";
constexpr std::string_view kNotGiven = "NA";
constexpr std::string_view kControlInAmount =
    "\n\n*** Alert *** Please do not use any control characters in the amount.\n\n";

constexpr std::string_view kUnwantedCharacters = "Error: Unwanted characters.\n";
constexpr std::string_view kMoreThanOnePoint = "Error: More than one decimal present.\n";
constexpr std::string_view kGreaterThan999 = "  ** Alert ** : Amount was greater than $999.\n";
constexpr std::string_view kNoPointIn4PlusDigits = "Error: Decimal was not found in 4+ digit entry\n";
constexpr std::string_view kNoPointEntered = "Alert: you did not enter a decimal.\n";
constexpr std::string_view kPointInWrongPlace = "\nError: Decimal is in the wrong place\n";
constexpr std::string_view kErrorsFound = "\nErrors were found in your amount.\n";

constexpr std::string_view kConfirmBefore = "Is $";
constexpr std::string_view kConfirmAfter = " the correct amount? (Y/N): ";
constexpr std::string_view kReEnterQuestion = "Would you like to re-enter the amount? (Y/N): ";

/// Beyond this many characters the overflow counts how far the field outgrows
/// the amount column.
constexpr std::size_t kColumnWidth = 6;

using Check = AmountCheck;

/// The text of one attempt with what the point pass learnt about it.
struct Attempt {
  std::string text;
  bool has_point = false;
  std::size_t point_position = 0;
};

/// An answer beginning with a capital 'N' stands for an amount not given.
bool is_not_given(std::string_view text) { return !text.empty() && text.front() == 'N'; }

/// The amount as typed. An answer beginning with 'N' is kept unchecked and a
/// flawed one may be kept, so a control character is refused here, before
/// any check, and the question asked again.
std::string read_answer(shell::Dialogue& dialogue) {
  for (;;) {
    std::string answer = dialogue.ask_line(kAmountPrompt, kAmountLimit);
    dialogue.say(kAfterAnswer);
    if (!text::holds_control(answer)) return answer;
    dialogue.say(kControlInAmount);
  }
}

/// The entry dialogue's side of the checks: messages go to the screen and
/// every question is asked.
class DialogueTalk final : public AmountTalk {
 public:
  explicit DialogueTalk(shell::Dialogue& dialogue) : dialogue_(dialogue) {}
  void say(std::string_view text) override { dialogue_.say(text); }
  bool confirm(std::string_view question) override { return dialogue_.ask_yes_no(question) == 'Y'; }

 private:
  shell::Dialogue& dialogue_;
};

void drop_leading_dollar(std::string& text) {
  if (!text.empty() && text.front() == '$') text.erase(0, 1);
}

/// Asks whether the amount as it now stands is meant; only yes accepts.
Check confirm_amount(AmountTalk& talk, std::string_view text) {
  std::string question(kConfirmBefore);
  question.append(text).append(kConfirmAfter);
  return talk.confirm(question) ? Check::passed : Check::refused;
}

/// Pass 1: only digits and points.
Check check_characters(AmountTalk& talk, const Attempt& attempt) {
  for (const char c : attempt.text) {
    if (!text::is_digit(c) && c != '.') {
      talk.say(kUnwantedCharacters);
      return Check::failed;
    }
  }
  return Check::passed;
}

/// Pass 2: at most one point; notes where it stands.
Check check_points(AmountTalk& talk, Attempt& attempt) {
  std::size_t points = 0;
  for (std::size_t i = 0; i < attempt.text.size(); ++i) {
    if (attempt.text[i] != '.') continue;
    attempt.has_point = true;
    attempt.point_position = i;
    if (++points > 1) {
      talk.say(kMoreThanOnePoint);
      return Check::failed;
    }
  }
  return Check::passed;
}

/// Size rule a: four or more characters before the point look like a typo.
Check confirm_large_amount(AmountTalk& talk, const Attempt& attempt) {
  talk.say(kGreaterThan999);
  return confirm_amount(talk, attempt.text);
}

/// Size rule c: a short whole amount gets ".00", once the user agrees.
Check confirm_whole_amount(AmountTalk& talk, Attempt& attempt) {
  attempt.point_position = attempt.text.size();
  attempt.text.append(".00");
  talk.say(kNoPointEntered);
  const Check answer = confirm_amount(talk, attempt.text);
  if (answer == Check::passed) attempt.has_point = true;
  return answer;
}

/// Pass 3: the size rules, which count characters, not value.
Check check_size(AmountTalk& talk, Attempt& attempt) {
  const std::size_t length = attempt.text.size();
  if (length >= 5 && attempt.has_point && attempt.point_position >= 4) {
    return confirm_large_amount(talk, attempt);
  }
  if (length >= 4 && !attempt.has_point) {
    talk.say(kNoPointIn4PlusDigits);
    return Check::failed;
  }
  if (length <= 3 && !attempt.has_point) return confirm_whole_amount(talk, attempt);
  return Check::passed;
}

/// Pass 4: a leading "0" and exactly two digits after the point. The earlier
/// passes only let an amount with a point through to here.
Check complete_decimals(AmountTalk& talk, Attempt& attempt) {
  if (attempt.text.front() == '.') {
    attempt.text.insert(attempt.text.begin(), '0');
    attempt.point_position = 1;
  }
  const std::size_t decimals = attempt.text.size() - 1 - attempt.point_position;
  if (decimals >= 3) {
    talk.say(kPointInWrongPlace);
    return Check::failed;
  }
  attempt.text.append(2 - decimals, '0');
  return Check::passed;
}

/// The four passes in order; the first that does not pass ends the checks.
Check run_checks(AmountTalk& talk, Attempt& attempt) {
  Check result = check_characters(talk, attempt);
  if (result == Check::passed) result = check_points(talk, attempt);
  if (result == Check::passed) result = check_size(talk, attempt);
  if (result == Check::passed) result = complete_decimals(talk, attempt);
  return result;
}

/// Counted in characters: a kept amount may hold any text.
std::size_t overflow_of(std::string_view text) {
  const std::size_t length = text::character_count(text);
  return length > kColumnWidth ? length - kColumnWidth : 0;
}

bool wants_to_re_enter(shell::Dialogue& dialogue) {
  dialogue.say(kErrorsFound);
  return dialogue.ask_yes_no(kReEnterQuestion) == 'Y';
}

/// One attempt: true when the step ends with `amount`, false when the amount
/// is to be asked again.
bool try_once(shell::Dialogue& dialogue, Amount& amount) {
  DialogueTalk talk(dialogue);
  CheckedAmount checked = check_amount(read_answer(dialogue), talk);
  amount = std::move(checked.amount);
  switch (checked.result) {
    case Check::passed:
      return true;
    case Check::refused:
      return false;
    case Check::failed:
      return !wants_to_re_enter(dialogue);
  }
  return true;
}

}  // namespace

CheckedAmount check_amount(std::string answer, AmountTalk& talk) {
  if (answer.empty()) answer = kNotGiven;
  CheckedAmount checked;
  checked.amount.dollar = !is_not_given(answer);
  drop_leading_dollar(answer);
  if (is_not_given(answer)) {
    checked.amount.field = std::move(answer);
    return checked;
  }
  Attempt attempt{std::move(answer)};
  checked.result = run_checks(talk, attempt);
  checked.amount.field = std::move(attempt.text);
  checked.amount.overflow = overflow_of(checked.amount.field);
  return checked;
}

Amount ask_amount(shell::Dialogue& dialogue) {
  Amount amount;
  while (!try_once(dialogue, amount)) {
  }
  return amount;
}

}  // namespace inkwick::ledger
