/*
 * Shows one ledger, either as the menu does or as JSON. The word is resolved to an address, the
 * file is checked to be there, and then one of the two writers runs; both give back an error code,
 * so one report after the branch serves either form.
 */
#include "cli/view_command.h"

#include <string>

#include "cli/json_output.h"
#include "cli/ledger_choice.h"
#include "ledger/view.h"
#include "shell/dialogue.h"

namespace inkwick::cli {
namespace {

constexpr std::string_view kJsonOption = "--json";
constexpr OptionShape kViewOptions[] = {{.name = kJsonOption, .value_name = ""}};

int view_ledger(const CommandLine& line, CommandContext& context) {
  const platform::Result<std::string> address = choose_ledger(context.files, line.words[0]);
  if (!address) return report_failure(context.console, address.failure());
  // Checked before any output begins, so a missing file is reported alike with and without --json.
  if (const std::optional<platform::Failure> missing = no_ledger_file_at(context.files, *address)) {
    return report_failure(context.console, *missing);
  }
  std::error_code error;
  if (line.has(kJsonOption)) {
    error = view_as_json(context.files, context.console, *address);
  } else {
    shell::Dialogue dialogue(context.console);
    error = ledger::show_ledger_with_subtotal(dialogue, context.files, *address);
    // Flushed before the error is looked at, so that what the dialogue said comes ahead of a
    // failure report.
    dialogue.flush();
  }
  if (error) return report_failure(context.console, unreadable(*address, error));
  return kDone;
}

}  // namespace

const CommandShape& view_command() {
  static constexpr CommandShape kShape{
      .name = "view",
      .synopsis = "LEDGER [--json]",
      .summary = "a ledger and its subtotal, as the menu's view shows them;\n"
                 "--json gives its entries and subtotal as JSON",
      .least_words = 1,
      .most_words = 1,
      .options = kViewOptions,
      .run = view_ledger,
  };
  return kShape;
}

}  // namespace inkwick::cli
