#include "ledger/entries.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "ledger/amount_step.h"
#include "ledger/date_field.h"
#include "shell/ledger_picker.h"
#include "shell/numbered_error.h"
#include "storage/ledger_file.h"
#include "storage/ledger_format.h"
#include "text/ascii.h"

namespace inkwick::ledger {
namespace {

constexpr std::string_view kHeading = "\n\t\tNew Entry\n\n";

constexpr std::string_view kDatePrompt = "\nEnter date (ex. MM/DD/YY): ";
constexpr std::size_t kDateLimit = DateField::kCapacity + 1;
constexpr std::string_view kReEnterDate = "\nErrors were found. Would you like to re-enter the date? (Y/N): ";
constexpr std::string_view kControlInDate =
    "\n\n*** Alert *** Please do not use any control characters in the date.\n\n";

constexpr std::string_view kDescriptionPrompt = "\nEnter description \n(less than 40 characters and no '$' signs): ";
constexpr std::size_t kDescriptionLimit = kLongestDescription + 1;
constexpr std::string_view kNoDescription = "GAS";
constexpr std::string_view kDollarInDescription =
    "\n\n*** Alert *** Please do not use any '$' signs in the description.\n\n";
constexpr std::string_view kControlInDescription =
    "\n\n*** Alert *** Please do not use any control characters in the description.\n\n";

constexpr std::string_view kEntryEchoHeading = "\n\tThis is your entry...\n\n";
constexpr std::string_view kEntryEchoEnd = "\n\n";
constexpr std::string_view kEntryCorrect = "Is this entry correct? (Y/N): ";
constexpr std::string_view kAnotherEntry = "\nWould you like to make another entry to the same inkwick? (Y/N): ";
constexpr std::string_view kViewOffer = "\nWould you like to view the same inkwick? (Y/N): ";

/// The date question, asked again for as long as the user wants to mend a
/// date that failed the check. Empty gives "...NA..." unchecked. A control
/// character (an arrow key's escape sequence, say) would act on the screen
/// of whoever views the ledger: such an answer is refused before it reaches
/// the field, and the question asked again.
void ask_date(shell::Dialogue& dialogue, DateField& date) {
  for (;;) {
    const std::string answer = dialogue.ask_line(kDatePrompt, kDateLimit);
    if (answer.empty()) {
      date.write(storage::kNoDate);
      return;
    }
    if (text::holds_control(answer)) {
      dialogue.say(kControlInDate);
      continue;
    }
    date.write(answer);
    if (date_passes_check(dialogue, date)) return;
    if (dialogue.ask_yes_no(kReEnterDate) != 'Y') return;  // kept with its errors
  }
}

/// The description question: a '$' would read as an amount in the view, and
/// a control character would act on the screen or break the columns, so an
/// answer holding either is refused and the question asked again.
std::string ask_description(shell::Dialogue& dialogue) {
  for (;;) {
    std::string answer = dialogue.ask_line(kDescriptionPrompt, kDescriptionLimit);
    if (description_refused(answer)) {
      dialogue.say(kDollarInDescription);
      continue;
    }
    if (text::holds_control(answer)) {
      dialogue.say(kControlInDescription);
      continue;
    }
    return description_from(answer);
  }
}

/// Shows the composed line; true unless the user answers no.
bool entry_confirmed(shell::Dialogue& dialogue, std::string_view entry_line) {
  dialogue.say(kEntryEchoHeading);
  dialogue.say(entry_line);
  dialogue.say(kEntryEchoEnd);
  return dialogue.ask_yes_no(kEntryCorrect) != 'N';
}

/// Asks one entry until the user accepts its line, and returns the line.
std::string ask_entry_line(shell::Dialogue& dialogue) {
  DateField date;
  for (;;) {
    date.clear();
    ask_date(dialogue, date);
    const std::string description = ask_description(dialogue);
    const Amount amount = ask_amount(dialogue);
    std::string line = storage::compose_entry_line(
        {.date = date.text(), .description = description, .amount = amount.field, .dollar = amount.dollar,
         .overflow = amount.overflow});
    if (entry_confirmed(dialogue, line)) return line;
  }
}

/// Finds the ledger: the one just created when chained, else the user's pick.
/// Returns how the dialogue ends when it cannot go on.
std::optional<shell::Outcome> find_ledger(shell::Dialogue& dialogue, platform::FileSystem& files,
                                          shell::RunState& state) {
  if (state.chained_entry) return std::nullopt;
  shell::PickResult pick =
      shell::pick_ledger(dialogue, files, state.recent_logs_address, shell::PickerVariant::entry);
  switch (pick.outcome) {
    case shell::PickOutcome::picked:
      state.current_full_address = std::move(pick.full_address);
      return std::nullopt;
    case shell::PickOutcome::no_ledger_yet:
      return shell::Outcome::back_to_menu;
    case shell::PickOutcome::cannot_read:
      return shell::end_with(dialogue, shell::NumberedError::recent_logs_not_readable_for_entry,
                             shell::file_failure(files, shell::kCannotRead, state.recent_logs_address, pick.reason));
  }
  return shell::Outcome::back_to_menu;
}

/// A record may name the recent-logs file itself (the file is plain text
/// anyone can edit): its lines would read as entries and its records would
/// break. It takes no entry; the dialogue ends as for a ledger it cannot
/// append to, before any question.
std::optional<shell::Outcome> refuse_recent_logs(shell::Dialogue& dialogue, platform::FileSystem& files,
                                                 const shell::RunState& state) {
  if (!files.same_file(state.current_full_address, state.recent_logs_address)) return std::nullopt;
  return shell::end_with(dialogue, shell::NumberedError::ledger_not_appendable,
                         shell::file_failure(files, shell::kCannotAppend, state.current_full_address,
                                             storage::make_error_code(storage::NotALedger::recent_logs)));
}

void offer_view(shell::Dialogue& dialogue, shell::RunState& state) {
  if (dialogue.ask_yes_no(kViewOffer) != 'Y') return;
  state.menu_choice = 'V';
  state.chained_view = true;
}

}  // namespace

bool description_refused(std::string_view answer) { return answer.find('$') != std::string_view::npos; }

std::string description_from(std::string_view answer) {
  return std::string(answer.empty() ? kNoDescription : answer);
}

shell::Outcome enter_entries(shell::Dialogue& dialogue, platform::FileSystem& files, shell::RunState& state) {
  dialogue.say(kHeading);
  if (const std::optional<shell::Outcome> stop = find_ledger(dialogue, files, state)) return *stop;
  if (const std::optional<shell::Outcome> stop = refuse_recent_logs(dialogue, files, state)) return *stop;
  do {
    const std::string line = ask_entry_line(dialogue);
    const storage::Written written = storage::append_entry_line(files, state.current_full_address, line);
    if (written.result != storage::WriteResult::done) {
      return shell::end_with(dialogue, shell::NumberedError::ledger_not_appendable,
                             shell::file_failure(files, shell::kCannotAppend, state.current_full_address,
                                                 written.reason));
    }
  } while (dialogue.ask_yes_no(kAnotherEntry) == 'Y');
  offer_view(dialogue, state);
  return shell::Outcome::back_to_menu;
}

}  // namespace inkwick::ledger
