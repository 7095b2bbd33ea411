#include "cli/view_command.h"

#include <string>

#include "cli/ledger_choice.h"
#include "ledger/view.h"
#include "shell/dialogue.h"

namespace inkwick::cli {
namespace {

int view_ledger(const CommandLine& line, CommandContext& context) {
  const std::optional<std::string> address = ledger_named(context.files, line.words[0]);
  if (!address) return kFailed;
  if (const std::string missing = no_ledger_file_at(context.files, *address); !missing.empty()) {
    return report_failure(missing);
  }
  shell::Dialogue dialogue(context.console);
  const std::error_code error = ledger::show_ledger_with_subtotal(dialogue, context.files, *address);
  dialogue.flush();
  if (error) return report_failure(cannot("cannot read " + *address, error));
  return kDone;
}

}  // namespace

const CommandShape& view_command() {
  static constexpr CommandShape kShape{
      .name = "view",
      .synopsis = "LEDGER",
      .summary = "a ledger and its subtotal, as the menu's view shows them",
      .least_words = 1,
      .most_words = 1,
      .run = view_ledger,
  };
  return kShape;
}

}  // namespace inkwick::cli
