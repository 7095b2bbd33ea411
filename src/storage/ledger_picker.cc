/*
 * Turns the recent-logs file into a numbered list on the screen, and the user's answer into the
 * full address of one ledger. The records are loaded first and the file is let go before the first
 * question. An unreadable file or an empty list ends the work early with an outcome of its own.
 * The variant changes only the wording and whether the address is shown. Numbers are counted from
 * 1 on the screen and from 0 in the code.
 */
#include "storage/ledger_picker.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "storage/recent_logs.h"
#include "storage/whole_file_loader.h"

namespace inkwick::storage {
namespace {

constexpr std::string_view kEntryBefore = "\t(";
constexpr std::string_view kEntryAfterNumber = ".)  ";
constexpr std::string_view kNoLedgerYet =
    "\nNo inkwick has been started yet. Choose 1 at the main menu to start one.\n";
constexpr std::string_view kNotListedBefore = "\nThere is no inkwick with that number. Please enter a number from 1 to ";
constexpr std::string_view kNotListedAfter = ".\n";
constexpr std::string_view kFullAddressLabel = "\nFull Address: ";

// The first prompt is said once, below the list; the number prompt is asked again after each
// refused number.
struct VariantTexts {
  std::string_view first_prompt;
  std::string_view number_prompt;
  bool echo_full_address;
};

constexpr VariantTexts kEntryTexts{"\nPlease enter the number of an above entry.\n",
                                   "Which inkwick would you like to write to?: ", true};
constexpr VariantTexts kViewTexts{"\nWhich inkwick would you like to view?\n",
                                  "Please enter the number of the entry above: ", false};

// The reference is to a constant that lives as long as the program, so the caller may hold on to
// it.
const VariantTexts& texts_of(PickerVariant variant) {
  return variant == PickerVariant::entry ? kEntryTexts : kViewTexts;
}

void list_records(shell::Dialogue& dialogue, const std::vector<LedgerRecord>& records) {
  // Built whole and said in one call; a first record named Groceries becomes a tab, then "(1.)
  // Groceries".
  std::string listing;
  for (std::size_t n = 1; n <= records.size(); ++n) {
    listing.append(kEntryBefore);
    listing.append(std::to_string(n));
    listing.append(kEntryAfterNumber);
    listing.append(records[n - 1].name);
    listing.push_back('\n');
  }
  dialogue.say(listing);
}

/// Asks for a listed number until one comes; returns it counted from 0.
std::size_t ask_listed_number(shell::Dialogue& dialogue, std::string_view prompt, std::size_t count) {
  for (;;) {
    const std::int64_t number = dialogue.ask_number(prompt);
    // The test against 1 comes before the cast, which would turn a negative number into a huge
    // one. With 3 records, 0 and 4 are refused and 3 returns index 2.
    if (number >= 1 && static_cast<std::uint64_t>(number) <= count) return static_cast<std::size_t>(number - 1);
    dialogue.say(kNotListedBefore);
    dialogue.say(std::to_string(count));
    dialogue.say(kNotListedAfter);
  }
}

}  // namespace

PickResult pick_ledger(shell::Dialogue& dialogue, platform::FileSystem& files,
                       const std::string& recent_logs_address, PickerVariant variant) {
  std::vector<LedgerRecord> records;
  {
    const auto file = files.open_for_reading(recent_logs_address);
    if (!file) return PickResult{PickOutcome::cannot_read, {}};
    records = parse_recent_logs(load_whole_file(*file));
  }
  // Must come before the question: with a count of 0 no number would be accepted and the asking
  // would never end.
  if (records.empty()) {
    dialogue.say(kNoLedgerYet);
    return PickResult{PickOutcome::no_ledger_yet, {}};
  }

  const VariantTexts& texts = texts_of(variant);
  list_records(dialogue, records);
  dialogue.say(texts.first_prompt);
  const std::size_t chosen = ask_listed_number(dialogue, texts.number_prompt, records.size());

  PickResult result{PickOutcome::picked, records[chosen].full_address()};
  if (texts.echo_full_address) {
    dialogue.say(kFullAddressLabel);
    // Only the text on the screen goes through shown_address; the caller gets the address as it
    // was recorded.
    dialogue.say(files.shown_address(result.full_address));
    dialogue.say("\n");
  }
  return result;
}

}  // namespace inkwick::storage
