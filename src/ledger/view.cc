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

/// Adds each amount the scanner finds to the subtotal: one that stands whole
/// in a piece of the file straight away, one that runs on over pieces as its
/// parts come.
class AmountAdder {
 public:
  explicit AmountAdder(Subtotal& subtotal) : subtotal_(subtotal) {}

  void operator()(std::string_view text, bool ends) {
    if (ends && !in_parts_) {
      subtotal_.add_text(text);
      return;
    }
    parts_.take(text);
    in_parts_ = !ends;
    if (ends) {
      subtotal_.add(parts_.value());
      parts_ = AmountReader{};
    }
  }

 private:
  Subtotal& subtotal_;
  AmountReader parts_;
  bool in_parts_ = false;
};

/// Shows the ledger text as loaded, then a line end, and adds up its amounts.
Subtotal show_ledger(shell::Dialogue& dialogue, platform::InputFile& file) {
  Subtotal subtotal;
  AmountScanner scanner(AmountAdder{subtotal});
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

  const std::unique_ptr<platform::InputFile> file = files.open_for_reading(state.current_full_address);
  if (!file) return shell::end_with(dialogue, shell::NumberedError::ledger_not_readable);
  show_subtotal(dialogue, show_ledger(dialogue, *file));
  dialogue.say(kFullAddressBefore);
  dialogue.say(state.current_full_address);
  dialogue.say(kFullAddressAfter);
  return shell::Outcome::back_to_menu;
}

}  // namespace inkwick::ledger
