/*
 * Lists the recorded ledgers, asks for one by number and returns its address or the reason there
 * is none. The recent-logs file is read twice, first to print and count the records and again to
 * fetch the chosen one, so the list is not held in memory. Each reading has its own scope, which
 * ends before the user is asked or the result is used. A failure in either reading returns
 * cannot_read with its error code.
 */
#include "shell/ledger_picker.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <optional>

#include "storage/recent_logs.h"

namespace inkwick::shell {
namespace {

constexpr std::string_view kEntryBefore = "\t(";
constexpr std::string_view kEntryAfterNumber = ".)  ";
constexpr std::string_view kNoLedgerYet =
    "\nNo inkwick has been started yet. Choose 1 at the main menu to start one.\n";
constexpr std::string_view kNotListedBefore = "\nThere is no inkwick with that number. Please enter a number from 1 to ";
constexpr std::string_view kNotListedAfter = ".\n";
constexpr std::string_view kFullAddressLabel = "\nFull Address: ";
constexpr std::string_view kDamagedRecord = "*** a damaged record: one of its lines is far too long ***";
constexpr std::string_view kDamagedChosen =
    "\nThat record is damaged: one of its lines is far too long to name an inkwick, so it cannot be "
    "opened.\n";

// What differs between the two uses of the picker: the wording, and whether the chosen address is
// printed afterwards.
struct VariantTexts {
  std::string_view first_prompt;
  std::string_view number_prompt;
  bool echo_full_address;
};

constexpr VariantTexts kEntryTexts{"\nPlease enter the number of an above entry.\n",
                                   "Which inkwick would you like to write to?: ", true};
constexpr VariantTexts kViewTexts{"\nWhich inkwick would you like to view?\n",
                                  "Please enter the number of the entry above: ", false};

// The reference stays valid, as both tables live as long as the program. Any variant other than
// entry gets the viewing texts.
const VariantTexts& texts_of(PickerVariant variant) {
  return variant == PickerVariant::entry ? kEntryTexts : kViewTexts;
}

/// One listing line: the number and the record's name.
void list_record(Dialogue& dialogue, std::size_t number, const storage::LedgerRecord& record) {
  std::string line(kEntryBefore);
  line.append(std::to_string(number));
  line.append(kEntryAfterNumber);
  // A damaged record still takes a line and a number, so listed numbers keep matching positions in
  // the file.
  line.append(record.damaged ? kDamagedRecord : std::string_view(record.name));
  line.push_back('\n');
  dialogue.say(line);
}

/// Lists every record of the file as it is read; returns how many there are.
std::error_code list_records(Dialogue& dialogue, platform::InputFile& file, std::size_t& count) {
  count = 0;
  return storage::read_records(file, [&](const storage::LedgerRecord& record) {
    // Counting before printing makes the first number 1. After an error, count holds the records
    // listed so far.
    list_record(dialogue, ++count, record);
    return true;
  });
}

/// Reads the file again up to the record listed under `index` (from 0).
std::error_code find_record(platform::InputFile& file, std::size_t index,
                            std::optional<storage::LedgerRecord>& found) {
  std::size_t seen = 0;
  const std::error_code error = storage::read_records(file, [&](const storage::LedgerRecord& record) {
    // For index 2 the first two records return true to go on; the third is kept, and false stops
    // the reading.
    if (seen++ < index) return true;
    found = record;
    return false;
  });
  // The file can shrink between the two readings, which is no read error in itself. Reporting it
  // here means that success implies a record was found, and pick_ledger relies on that when it
  // uses the record without a test.
  if (!error && !found) return make_error_code(platform::FileProblem::changed_while_read);
  return error;
}

PickResult cannot_read(std::error_code reason) { return PickResult{PickOutcome::cannot_read, {}, reason}; }

/// Asks for a listed number until one comes; returns it counted from 0.
std::size_t ask_listed_number(Dialogue& dialogue, std::string_view prompt, std::size_t count) {
  // The count must be at least 1, or no number could end this loop; pick_ledger returns earlier
  // for an empty list.
  for (;;) {
    const std::int64_t number = dialogue.ask_number(prompt);
    // Testing for 1 first means that only positive numbers are cast to unsigned. With a count of
    // 3, the answers 0, -2 and 4 are refused and 3 returns 2.
    if (number >= 1 && static_cast<std::uint64_t>(number) <= count) return static_cast<std::size_t>(number - 1);
    dialogue.say(kNotListedBefore);
    dialogue.say(std::to_string(count));
    dialogue.say(kNotListedAfter);
  }
}

}  // namespace

PickResult pick_ledger(Dialogue& dialogue, platform::FileSystem& files,
                       const std::string& recent_logs_address, PickerVariant variant) {
  std::size_t count = 0;
  {
    const platform::Opened<platform::InputFile> opened = files.open_for_reading(recent_logs_address);
    if (!opened.file) return cannot_read(opened.error);
    // Lines printed before a failure stay on the screen, though no question follows them.
    if (const std::error_code error = list_records(dialogue, *opened.file, count)) return cannot_read(error);
  }
  if (count == 0) {
    dialogue.say(kNoLedgerYet);
    return PickResult{PickOutcome::no_ledger_yet, {}, {}};
  }

  const VariantTexts& texts = texts_of(variant);
  dialogue.say(texts.first_prompt);
  // Ended input leaves from here as InputEnded, with no record chosen.
  const std::size_t chosen = ask_listed_number(dialogue, texts.number_prompt, count);

  std::optional<storage::LedgerRecord> record;
  {
    const platform::Opened<platform::InputFile> opened = files.open_for_reading(recent_logs_address);
    if (!opened.file) return cannot_read(opened.error);
    if (const std::error_code error = find_record(*opened.file, chosen, record)) return cannot_read(error);
  }
  if (record->damaged) {
    dialogue.say(kDamagedChosen);
    // An empty list gives the same outcome, so only the message just said tells the user which
    // case it was.
    return PickResult{PickOutcome::no_ledger_yet, {}, {}};
  }

  PickResult result{PickOutcome::picked, record->full_address(), {}};
  if (texts.echo_full_address) {
    dialogue.say(kFullAddressLabel);
    // Only the printed text goes through shown_address(); the result keeps the address as the
    // record gave it.
    dialogue.say(files.shown_address(result.full_address));
    dialogue.say("\n");
  }
  return result;
}

}  // namespace inkwick::shell
