// The view: a ledger shown exactly as it is stored, then the subtotal of its
// amounts and the full address where the file lives. The file is streamed:
// each piece is shown and scanned for amounts as it comes, so a ledger of any
// size is shown in small, bounded memory.
#include "ledger/view.h"

#include <memory>
#include <string>
#include <string_view>

#include "ledger/amount_scan.h"
#include "ledger/amount_value.h"
#include "ledger/subtotal.h"
#include "shell/numbered_error.h"
#include "storage/ledger_picker.h"
#include "storage/whole_file_loader.h"

namespace inkwick::ledger {
namespace {

constexpr std::string_view kHeading = "\n\t\tView Inkwick\n\n";
constexpr std::string_view kSubtotalBefore = "\n\tThe subtotal for this inkwick is $";
constexpr std::string_view kSubtotalAfter = "\n\n";
constexpr std::string_view kOneLeftOut =
    "\tNot in this subtotal: 1 amount that is too large or has too many decimal places.\n\n";
constexpr std::string_view kManyLeftOutBefore = "\tNot in this subtotal: ";
constexpr std::string_view kManyLeftOutAfter = " amounts that are too large or have too many decimal places.\n\n";
constexpr std::string_view kFullAddressBefore = "Full Address:  ";
constexpr std::string_view kFullAddressAfter = "\n\n";

/// Shows the ledger text as loaded, then a line end, and adds up its amounts.
Subtotal show_ledger(shell::Dialogue& dialogue, platform::InputFile& file) {
  Subtotal subtotal;
  AmountScanner scanner([&subtotal](std::string_view amount_text) { subtotal.add(amount_value(amount_text)); });
  storage::load_whole_file_reading_ahead(file, [&](std::string_view piece) {
    dialogue.say(piece);
    scanner.scan(piece);
  });
  scanner.finish();
  dialogue.say("\n");
  return subtotal;
}

void show_subtotal(shell::Dialogue& dialogue, const Subtotal& subtotal) {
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
    const storage::PickResult picked =
        storage::pick_ledger(dialogue, files, state.recent_logs_address, storage::PickerVariant::view);
    switch (picked.outcome) {
      case storage::PickOutcome::cannot_read:
        return shell::end_with(dialogue, shell::NumberedError::recent_logs_not_readable_for_view);
      case storage::PickOutcome::no_ledger_yet:
        return shell::Outcome::back_to_menu;
      case storage::PickOutcome::picked:
        state.current_full_address = picked.full_address;
        break;
    }
  }

  if (!show_ledger_with_subtotal(dialogue, files, state.current_full_address)) {
    return shell::end_with(dialogue, shell::NumberedError::ledger_not_readable);
  }
  return shell::Outcome::back_to_menu;
}

bool show_ledger_with_subtotal(shell::Dialogue& dialogue, platform::FileSystem& files,
                               const std::string& full_address) {
  const std::unique_ptr<platform::InputFile> file = files.open_for_reading(full_address);
  if (!file) return false;
  show_subtotal(dialogue, show_ledger(dialogue, *file));
  dialogue.say(kFullAddressBefore);
  dialogue.say(full_address);
  dialogue.say(kFullAddressAfter);
  return true;
}

}  // namespace inkwick::ledger
