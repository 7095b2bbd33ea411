/*
 * Gives the delete command its shape and turns its two words into a call of delete_entry, which
 * shows the change, asks where needed and writes it.
 */
#include "cli/delete_command.h"

#include <cstddef>
#include <optional>
#include <string>

#include "cli/entry_changes.h"
#include "cli/ledger_choice.h"
#include "cli/numbered_entries.h"

namespace inkwick::cli {
namespace {

constexpr OptionShape kYesOption[] = {{.name = "--yes", .value_name = ""}};

int delete_from_ledger(const CommandLine& line, CommandContext& context) {
  std::size_t number = 0;
  // Checked before the ledger is looked up, so a malformed number is a usage error whatever the
  // ledger. Whether the ledger has that entry is found out in delete_entry.
  if (!read_entry_number(line.words[1], number)) {
    return report_usage_error(context.console, not_an_entry_number(line.words[1]));
  }
  const platform::Result<std::string> address = choose_ledger(context.files, line.words[0]);
  if (!address) return report_failure(context.console, address.failure());
  return delete_entry(context.console, context.files, *address, number, line.yes());
}

}  // namespace

const CommandShape& delete_command() {
  static constexpr CommandShape kShape{
      .name = "delete",
      .synopsis = "LEDGER N [--yes]",
      .summary = "takes entry N out of the ledger; every other byte stays. At a\n"
                 "terminal it asks first; a script gives --yes",
      .least_words = 2,
      .most_words = 2,
      .options = kYesOption,
      .run = delete_from_ledger,
  };
  return kShape;
}

}  // namespace inkwick::cli
