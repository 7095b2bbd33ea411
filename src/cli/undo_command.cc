/*
 * Carries out undo: the shape asks for one word and allows --yes, and its run function turns that
 * word into a ledger's address, then returns whatever undo_last_change makes of it. A ledger that
 * can't be chosen is reported before anything is undone.
 */
#include "cli/undo_command.h"

#include <optional>
#include <string>

#include "cli/entry_changes.h"
#include "cli/ledger_choice.h"

namespace inkwick::cli {
namespace {

constexpr OptionShape kYesOption[] = {{.name = "--yes", .value_name = ""}};

int undo_in_ledger(const CommandLine& line, CommandContext& context) {
  // Reading words[0] relies on least_words being 1 in the shape below.
  const platform::Result<std::string> address = choose_ledger(context.files, line.words[0]);
  if (!address) return report_failure(context.console, address.failure());
  return undo_last_change(context.console, context.files, *address, line.yes());
}

}  // namespace

const CommandShape& undo_command() {
  static constexpr CommandShape kShape{
      .name = "undo",
      .synopsis = "LEDGER [--yes]",
      .summary = "puts the ledger back as before its last delete, edit or import,\n"
                 "keeping the entries added since; one step only",
      .least_words = 1,
      .most_words = 1,
      .options = kYesOption,
      .run = undo_in_ledger,
  };
  return kShape;
}

}  // namespace inkwick::cli
