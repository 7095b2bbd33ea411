/*
 * Gives the entries command its shape and prints a ledger's numbered lines through list_entries.
 */
#include "cli/entries_command.h"

#include <optional>
#include <string>

#include "cli/entry_changes.h"
#include "cli/ledger_choice.h"

namespace inkwick::cli {
namespace {

// A failed choice of ledger is reported before anything is listed. The numbers come from
// numbered_entries, which delete and edit also use, so they agree.
int show_entries(const CommandLine& line, CommandContext& context) {
  const platform::Result<std::string> address = choose_ledger(context.files, line.words[0]);
  if (!address) return report_failure(context.console, address.failure());
  return list_entries(context.console, context.files, *address);
}

}  // namespace

const CommandShape& entries_command() {
  static constexpr CommandShape kShape{
      .name = "entries",
      .synopsis = "LEDGER",
      .summary = "the ledger's entries, numbered: each line the export counts,\n"
                 "as stored",
      .least_words = 1,
      .most_words = 1,
      .run = show_entries,
  };
  return kShape;
}

}  // namespace inkwick::cli
