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
  const std::optional<std::string> address = ledger_named(context.files, line.words[0]);
  if (!address) return kFailed;
  if (const std::string missing = no_ledger_file_at(context.files, *address); !missing.empty()) {
    return report_failure(missing);
  }
  if (line.has(kJsonOption)) {
    const std::error_code error = view_as_json(context.files, context.console, *address);
    return error ? report_failure(failure_message("cannot read " + *address, error)) : kDone;
  }
  shell::Dialogue dialogue(context.console);
  const std::error_code error = ledger::show_ledger_with_subtotal(dialogue, context.files, *address);
  dialogue.flush();
  if (error) return report_failure(failure_message("cannot read " + *address, error));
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
