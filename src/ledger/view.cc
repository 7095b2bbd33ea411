// The view: a ledger shown exactly as it is stored, then the subtotal of its
// amounts and the full address where the file lives. The file is streamed:
// each piece is shown and scanned for amounts as it comes, so a ledger of any
// size is shown in small, bounded memory.
#include "ledger/view.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

#include "amounts/amount_scan.h"
#include "amounts/amount_value.h"
#include "amounts/subtotal.h"
#include "platform/text_mode.h"
#include "shell/ledger_picker.h"
#include "shell/numbered_error.h"
#include "storage/read_ahead.h"

namespace inkwick::ledger {
namespace {

constexpr std::string_view kHeading = "\n\t\tView Inkwick\n\n";
/// After the ledger's text: a blank line before the subtotal.
constexpr std::string_view kAfterLedger = "\n\n";
constexpr std::string_view kSubtotalBefore = "\n\tThe subtotal for this inkwick is $";
constexpr std::string_view kSubtotalAfter = "\n\n";
constexpr std::string_view kOneLeftOut =
    "\tNot in this subtotal: 1 amount that is too large or has too many decimal places.\n\n";
constexpr std::string_view kManyLeftOutBefore = "\tNot in this subtotal: ";
constexpr std::string_view kManyLeftOutAfter = " amounts that are too large or have too many decimal places.\n\n";
constexpr std::string_view kFullAddressBefore = "Full Address:  ";
constexpr std::string_view kFullAddressAfter = "\n\n";

/// Shows the ledger text as loaded, then a blank line, and adds up its amounts
/// into `subtotal`. A read that fails part-way ends the text where it failed
/// and gives its reason: no subtotal of part of a ledger is ever shown. The
/// text shown so far then ends with a line end of its own, so that the
/// numbered error starts on a line of its own.
std::error_code show_ledger(shell::Dialogue& dialogue, platform::InputFile& file, amounts::Subtotal& subtotal) {
  amounts::AmountScanner scanner(amounts::AmountAdder{subtotal});
  platform::TextModePieces text_mode;
  bool line_open = false;
  const auto show = [&](std::string_view text) {
    if (text.empty()) return;
    dialogue.say(text);
    scanner.scan(text);
    line_open = text.back() != '\n';
  };
  const std::error_code error = storage::for_each_stored_piece_reading_ahead(file, [&](std::span<char> stored) {
    std::string_view held_before;
    const std::string_view text = text_mode.text_of(stored, held_before);
    show(held_before);
    show(text);
  });
  if (error) {
    if (line_open) dialogue.say("\n");
    return error;
  }
  show(text_mode.end());
  // As every text is read: its last line ends with a line end.
  if (line_open) show("\n");
  scanner.finish();
  dialogue.say(kAfterLedger);
  return {};
}

void show_subtotal(shell::Dialogue& dialogue, const amounts::Subtotal& subtotal) {
  dialogue.say(kSubtotalBefore);
  dialogue.say(subtotal.text());
  dialogue.say(kSubtotalAfter);
  if (subtotal.left_out() == 1) {
    dialogue.say(kOneLeftOut);
  } else if (subtotal.left_out() > 1) {
    dialogue.say(kManyLeftOutBefore);
    dialogue.say(std::to_string(subtotal.left_out()));
    dialogue.say(kManyLeftOutAfter);
  }
}

}  // namespace

shell::Outcome view_ledger(shell::Dialogue& dialogue, platform::FileSystem& files, shell::RunState& state) {
  dialogue.say(kHeading);
  if (!state.chained_view) {
    const shell::PickResult picked =
        shell::pick_ledger(dialogue, files, state.recent_logs_address, shell::PickerVariant::view);
    switch (picked.outcome) {
      case shell::PickOutcome::cannot_read:
        return shell::end_with(dialogue, shell::NumberedError::recent_logs_not_readable_for_view,
                               shell::file_failure(files, shell::kCannotRead, state.recent_logs_address,
                                                   picked.reason));
      case shell::PickOutcome::no_ledger_yet:
        return shell::Outcome::back_to_menu;
      case shell::PickOutcome::picked:
        state.current_full_address = picked.full_address;
        break;
    }
  }

  if (const std::error_code error = show_ledger_with_subtotal(dialogue, files, state.current_full_address)) {
    return shell::end_with(dialogue, shell::NumberedError::ledger_not_readable,
                           shell::file_failure(files, shell::kCannotRead, state.current_full_address, error));
  }
  return shell::Outcome::back_to_menu;
}

std::error_code show_ledger_with_subtotal(shell::Dialogue& dialogue, platform::FileSystem& files,
                                          const std::string& full_address) {
  const platform::Opened<platform::InputFile> opened = files.open_for_reading(full_address);
  if (!opened.file) return opened.error;
  amounts::Subtotal subtotal;
  if (const std::error_code error = show_ledger(dialogue, *opened.file, subtotal)) return error;
  show_subtotal(dialogue, subtotal);
  dialogue.say(kFullAddressBefore);
  dialogue.say(files.shown_address(full_address));
  dialogue.say(kFullAddressAfter);
  return {};
}

}  // namespace inkwick::ledger
