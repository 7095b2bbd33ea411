/*
 * Gives the edit command its shape and hands its five words to edit_entry, which checks the new
 * line, shows the change and writes it.
 */
#include "cli/edit_command.h"

#include <cstddef>
#include <optional>
#include <string>

#include "cli/entry_changes.h"
#include "cli/ledger_choice.h"
#include "cli/numbered_entries.h"

namespace inkwick::cli {
namespace {

constexpr OptionShape kYesOption[] = {{.name = "--yes", .value_name = ""}};

int edit_in_ledger(const CommandLine& line, CommandContext& context) {
  std::size_t number = 0;
  // Only the form of the number is checked here, ahead of the ledger lookup; its range is checked
  // against the ledger's entries later.
  if (!read_entry_number(line.words[1], number)) {
    return report_usage_error(context.console, not_an_entry_number(line.words[1]));
  }
  const platform::Result<std::string> address = choose_ledger(context.files, line.words[0]);
  if (!address) return report_failure(context.console, address.failure());
  // Date, description and amount go on as typed, because edit_entry checks them together.
  return edit_entry(context.console, context.files, *address, number, line.words[2], line.words[3], line.words[4],
                    line.yes());
}

}  // namespace

const CommandShape& edit_command() {
  static constexpr CommandShape kShape{
      .name = "edit",
      .synopsis = "LEDGER N DATE DESCRIPTION AMOUNT [--yes]",
      .summary = "replaces entry N by the line add would write for these answers;\n"
                 "every other byte stays. At a terminal it asks first",
      .least_words = 5,
      .most_words = 5,
      .options = kYesOption,
      .run = edit_in_ledger,
  };
  return kShape;
}

}  // namespace inkwick::cli
