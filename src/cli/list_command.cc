/*
 * Writes the recorded ledgers to the console as tab-separated lines, or hands the whole job to
 * list_as_json when --json is given. The text listing gathers in one string, which the record
 * callback fills and empties piece by piece; what is left is written after the last record.
 */
#include "cli/list_command.h"

#include <string>

#include "cli/json_output.h"
#include "cli/ledger_choice.h"

namespace inkwick::cli {
namespace {

/// The listing is handed to the console in pieces of about this size.
constexpr std::size_t kListingPiece = 1 << 16;

constexpr std::string_view kJsonOption = "--json";
constexpr OptionShape kListOptions[] = {{.name = kJsonOption, .value_name = ""}};

int list_ledgers(const CommandLine& line, CommandContext& context) {
  if (line.has(kJsonOption)) {
    const std::error_code error = list_as_json(context.files, context.console);
    return error ? report_failure(context.console, recent_logs_unreadable(error)) : kDone;
  }
  std::size_t number = 0;
  std::string listing;
  const std::error_code error = read_recorded_ledgers(context.files, [&](const storage::LedgerRecord& record) {
    listing.append(std::to_string(++number)).append("\t").append(record.name).append("\t");
    // A damaged record keeps its line and its number with the address left empty, so the numbers
    // after it do not shift.
    if (!record.damaged) listing.append(context.files.shown_address(record.full_address()));
    listing.append("\n");
    // Printed as it goes, so that a list of any length needs little memory.
    if (listing.size() >= kListingPiece) {
      context.console.write(listing);
      listing.clear();
    }
    return true;
  });
  // Written before the error is looked at, so the records read ahead of a failure are still shown.
  context.console.write(listing);
  if (error) return report_failure(context.console, recent_logs_unreadable(error));
  return kDone;
}

}  // namespace

const CommandShape& list_command() {
  static constexpr CommandShape kShape{
      .name = "list",
      .synopsis = "[--json]",
      .summary = "the recorded ledgers, one a line: number, name, full address;\n"
                 "--json gives them as JSON",
      .least_words = 0,
      .most_words = 0,
      .options = kListOptions,
      .run = list_ledgers,
  };
  return kShape;
}

}  // namespace inkwick::cli
