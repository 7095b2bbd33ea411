/*
 * Adds one entry to a ledger from answers given on the command line, putting them through the
 * checks of the entry dialogue. The command's run function settles which ledger is meant and hands
 * over to add_entry, which first has check_entry turn the answers into a finished line or a reason
 * for refusal. The ledger file is looked at only once a line exists, and it is written only after
 * it has proved to be a ledger. Up to the append a problem ends the run as a failure; after it,
 * trouble with the output is only a warning.
 */
#include "cli/add_command.h"

#include <optional>
#include <vector>

#include "cli/command_line.h"
#include "cli/ledger_choice.h"
#include "ledger/amount_step.h"
#include "ledger/date_field.h"
#include "ledger/entries.h"
#include "ledger/typed_date.h"
#include "storage/ledger_file.h"
#include "storage/ledger_format.h"
#include "storage/recent_logs.h"
#include "text/ascii.h"
#include "text/utf8.h"

namespace inkwick::cli {
namespace {

constexpr std::string_view kLineBreak = "\r\n";
constexpr std::string_view kRunWithYes = "\nrun the command again with --yes to write it";
constexpr std::string_view kNotWritten = "entry not written: ";
constexpr std::string_view kCannotWriteTo = "cannot write to";
constexpr std::string_view kNotPrinted = "warning: the entry is written, but standard output could not take it";

/// The checks' answers given in advance: every message is kept for the
/// user, and every question is answered yes and noted.
class AnswersGiven final : public ledger::AmountTalk {
 public:
  void say(std::string_view text) override { said.append(text); }
  // Answering yes lets the amount step run on to its result, so that errors found after a question
  // still come out. The consent is provisional: check_entry looks at `asked` and refuses the entry
  // unless --yes was given. The line break keeps questions apart for as_details.
  bool confirm(std::string_view question) override {
    said.append(question).push_back('\n');
    asked = true;
    return true;
  }

  std::string said;
  bool asked = false;
};

/// The messages the dialogue would print, one a line, indented, without the
/// blank lines and the prompt's ": " that frame them on the screen.
std::string as_details(std::string_view said) {
  std::string details;
  while (!said.empty()) {
    std::size_t end = said.find('\n');
    if (end == std::string_view::npos) end = said.size();
    std::string_view line = said.substr(0, end);
    // The line break is dropped along with its line; a last line without one is removed up to its
    // end, which makes the view empty and stops the loop.
    said.remove_prefix(end < said.size() ? end + 1 : end);
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string_view::npos) continue;
    // The end is searched for in the whole line, so the start is taken off the length: in "  abc:
    // " the text starts at 2 and ends at 4, giving 4 + 1 - 2 = 3 characters.
    line = line.substr(first, line.find_last_not_of(": ") + 1 - first);
    details.append("\n  ").append(line);
  }
  return details;
}

std::string holds_line_break(std::string_view field) {
  return "the " + std::string(field) + " holds a line break";
}

std::string holds_control_character(std::string_view field) {
  return "the " + std::string(field) + " holds a control character";
}

std::string longer_than(std::string_view field, std::size_t most) {
  return "the " + std::string(field) + " has more than " + std::to_string(most) + " characters";
}

// Leaves the line empty, which is how add_entry recognises a refusal.
CheckedEntry refused(std::string problem) { return {{}, std::move(problem)}; }

/// Why the file at `full_address` takes no entry, for the user; none when
/// it does. Only an existing ledger does: not the recent-logs file, by any
/// spelling, and not a file that holds something else.
std::optional<platform::Failure> not_a_ledger_at(platform::FileSystem& files, const std::string& full_address) {
  // Asked first, so that the recent-logs file gets this answer whatever it holds.
  if (files.same_file(full_address, std::string(storage::kRecentLogsAddress))) {
    return platform::Failure{.doing = full_address + " is the recent-logs file, not a ledger"};
  }
  if (std::optional<platform::Failure> missing = no_ledger_file_at(files, full_address)) return missing;
  const std::error_code problem = storage::ledger_start_problem(files, full_address);
  // Text of another kind gets a message saying what was expected; any other error is reported as a
  // file that could not be read.
  if (problem == storage::NotALedger::other_text) {
    return platform::Failure{
        .doing = full_address + " is not a ledger: its first line is neither a ledger's title line nor an entry line"};
  }
  if (problem) return unreadable(full_address, problem);
  return std::nullopt;
}

}  // namespace

// Touches no file and takes the day as a parameter, so the result depends on the arguments. The
// first check that fails decides the message. Errors come before doubts: --yes settles a question
// but cannot carry an entry past a refusal.
CheckedEntry check_entry(std::string_view typed, std::string_view description, std::string_view amount, bool yes,
                         platform::CalendarDay today) {
  // Tested before the date is interpreted, and for each field before the control characters, so
  // that the user is told of the line break. An entry is a single line of the ledger, which a
  // break would split.
  if (typed.find_first_of(kLineBreak) != std::string_view::npos) return refused(holds_line_break("date"));
  const ledger::TypedDate typed_date = ledger::typed_date(typed, today);
  if (!typed_date.refusal.empty()) return refused(typed_date.refusal);
  // From here on the checks use the interpreted answer and not what was typed. The view may point
  // into typed_date, which must therefore outlive it.
  const std::string_view date = typed_date.answer;
  if (description.find_first_of(kLineBreak) != std::string_view::npos) return refused(holds_line_break("description"));
  if (amount.find_first_of(kLineBreak) != std::string_view::npos) return refused(holds_line_break("amount"));
  if (text::holds_control(date)) return refused(holds_control_character("date"));
  if (text::holds_control(description)) return refused(holds_control_character("description"));
  if (text::holds_control(amount)) return refused(holds_control_character("amount"));
  // Counted in characters, as the dialogue's questions count them.
  if (text::character_count(date) > ledger::DateField::kCapacity) {
    return refused(longer_than("date", ledger::DateField::kCapacity));
  }
  if (text::character_count(description) > ledger::kLongestDescription) {
    return refused(longer_than("description", ledger::kLongestDescription));
  }
  if (text::character_count(amount) > ledger::kLongestAmount) {
    return refused(longer_than("amount", ledger::kLongestAmount));
  }

  ledger::DateField date_field;
  // No date is a valid answer: the field gets the mark for it and the date check is skipped.
  if (date.empty()) {
    date_field.write(storage::kNoDate);
  } else {
    date_field.write(date);
    std::string said;
    // The check reports through the callback, and its messages are collected to become the details
    // of the refusal.
    if (!ledger::date_passes_check(date_field, [&said](std::string_view message) { said.append(message); })) {
      return refused("the date is not MM/DD/YY:" + as_details(said));
    }
  }

  if (ledger::description_refused(description)) {
    return refused("the description holds a '$', which would read as an amount");
  }
  const std::string kept_description = ledger::description_from(description);

  AnswersGiven answers;
  const ledger::CheckedAmount checked = ledger::check_amount(std::string(amount), answers);
  if (checked.result != ledger::AmountCheck::passed) {
    return refused("the amount has errors:" + as_details(answers.said));
  }
  // Comes after the amount check, so a doubtful date is mentioned only when the amount has no
  // errors. Without --yes the date's doubt is reported before any question about the amount.
  if (!typed_date.doubt.empty() && !yes) return refused(typed_date.doubt + std::string(kRunWithYes));
  if (answers.asked && !yes) {
    return refused("the entry would be asked to confirm:" + as_details(answers.said) + std::string(kRunWithYes));
  }

  // The line is built from what the amount step kept, including its dollar and overflow parts, and
  // not from the amount as typed.
  const ledger::Amount& kept = checked.amount;
  return {storage::compose_entry_line({.date = date_field.text(),
                                       .description = kept_description,
                                       .amount = kept.field,
                                       .dollar = kept.dollar,
                                       .overflow = kept.overflow}),
          {}};
}

int add_entry(platform::Console& console, platform::FileSystem& files, const std::string& full_address,
              std::string_view date, std::string_view description, std::string_view amount, bool yes) {
  const CheckedEntry entry = check_entry(date, description, amount, yes, platform::local_today());
  if (entry.line.empty()) return report_failure(console, std::string(kNotWritten) + entry.problem);
  if (std::optional<platform::Failure> problem = not_a_ledger_at(files, full_address)) {
    // The reason was worded about the file alone; the prefix tells the user that nothing was
    // added.
    problem->doing.insert(0, kNotWritten);
    return report_failure(console, *problem);
  }
  // The last step that can fail the command. The entry is printed only after the append reports
  // that it is done.
  if (const storage::Written written = storage::append_entry_line(files, full_address, entry.line);
      written.result != storage::WriteResult::done) {
    return report_failure(console, {.doing = std::string(kNotWritten) + std::string(kCannotWriteTo),
                                    .address = full_address,
                                    .reason = written.reason});
  }
  // The entry is in the ledger: a script told otherwise would add it again.
  // Output that cannot be shown is only worth a warning now, and is not
  // reported again as a failure when the run ends (the failed write dropped
  // what was queued).
  console.write(entry.line);
  console.write("\n");
  // The warning's own status is ignored on purpose, and the command still returns kDone.
  if (!console.output_delivered()) report_failure(console, kNotPrinted);
  return kDone;
}

namespace {

constexpr std::string_view kYesOption = "--yes";
constexpr OptionShape kAddOptions[] = {{.name = kYesOption, .value_name = ""}};

// The four words can be indexed without a check because the command's shape sets both the least
// and the most to 4.
int add_to_ledger(const CommandLine& line, CommandContext& context) {
  const platform::Result<std::string> address = choose_ledger(context.files, line.words[0]);
  if (!address) return report_failure(context.console, address.failure());
  return add_entry(context.console, context.files, *address, line.words[1], line.words[2], line.words[3], line.yes());
}

}  // namespace

const CommandShape& add_command() {
  // Static, because callers receive a reference that must stay valid after the return.
  static constexpr CommandShape kShape{
      .name = "add",
      .synopsis = "LEDGER DATE DESCRIPTION AMOUNT [--yes]",
      .summary = "checks an entry as the menu does, appends its line to the ledger\n"
                 "and prints it; --yes accepts what the menu would ask to confirm",
      .least_words = 4,
      .most_words = 4,
      .options = kAddOptions,
      .run = add_to_ledger,
  };
  return kShape;
}

}  // namespace inkwick::cli
