// A ledger read back entry by entry, for export: each entry line split into
// its date, description and amount the way the entry dialogue composed it.
// The text streams through in pieces, so a ledger of any size is read in
// small, bounded memory.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "amounts/amount_scan.h"
#include "amounts/subtotal.h"

namespace inkwick::storage {

struct CalendarDate {
  int year = 1969;
  int month = 1;
  int day = 1;
};

enum class DateKind {
  dated,       ///< an MM/DD/YY date of the calendar
  none,        ///< "...NA...", or no date field at all
  not_a_date,  ///< a date that fails the check, or no day of the calendar
};

struct LedgerEntry {
  DateKind date_kind = DateKind::none;
  /// Its own date when dated; otherwise that of the nearest dated entry
  /// before it, or 1969-01-01 when there is none.
  CalendarDate date;
  std::string_view iso_date;   ///< that date as "YYYY-MM-DD"
  std::string_view date_text;  ///< the date field as written; empty when none
  std::string_view description;
  /// Whether the description is plain ASCII, without '"', ',' or '\', so
  /// that every format writes it as it stands (see text::is_plain_text).
  bool plain_description = false;
  /// Whether the line holds an amount that the view adds.
  bool has_amount = false;
  /// The sum of those amounts, exact, with at least two decimals: "12.50",
  /// "-3.25", "0.125".
  std::string_view amount;
  /// What the view does not add, as written: the not-given amount ("NA"), or
  /// each amount too large or too finely divided, with its "$". Empty when
  /// there is none.
  std::string_view not_added;
};

/// Reads the date of an entry: "MM/DD/YY", the year by the POSIX rule for
/// two-digit years (69 to 99 are 1969 to 1999, 00 to 68 are 2000 to 2068).
/// False for anything that is not a day of the calendar in that form.
bool read_date(std::string_view text, CalendarDate& date);

/// Splits ledger text into entries. Every line is an entry except empty
/// lines and the heading lines (the title line and the column header) when
/// they hold no amount. Amounts are found and valued exactly as the view
/// finds and adds them, so the entries' amounts add up to the view's
/// subtotal.
class LedgerEntryReader {
 public:
  using EntryFound = std::function<void(const LedgerEntry&)>;

  explicit LedgerEntryReader(EntryFound found);
  LedgerEntryReader(const LedgerEntryReader&) = delete;
  LedgerEntryReader& operator=(const LedgerEntryReader&) = delete;

  /// The next piece of the text, as the whole-file loader hands it on.
  void read(std::string_view piece);
  /// Ends the text.
  void finish();

  /// The next piece of the ledger's bytes as stored (InputFile::read_stored),
  /// read as text mode hands them on: a "\r\n" is a line end. The usual
  /// line is read where it stands, without text mode's pass over it first.
  /// A reader takes stored bytes or text, never both.
  void read_stored(std::string_view piece);
  /// Ends the stored bytes as the whole-file loader ends a text: a last line
  /// without its line end gets one.
  void finish_stored();

 private:
  /// A line as the entry dialogue writes it, whole at the start of `text`:
  /// a calendar date, the leader, the description and its fill, one '$' and
  /// an amount in plain cents ("12.50") up to the line feed. Hands on its
  /// entry and returns its length with the line feed; returns 0 for any
  /// other line, which the general path then reads.
  /// In stored text (kStored), the line ends with a "\r\n" or a "\n".
  template <bool kStored>
  std::size_t read_common_line(std::string_view text);
  /// The amounts of a line that stands whole in one piece; returns where its
  /// first '$' stands (npos when it has none).
  std::size_t take_amounts(std::string_view line);
  /// An amount the scanner found, whole or piece by piece (see AmountScanner).
  void take_amount_piece(std::string_view text, bool ends);
  void take_amount(std::string_view amount_text);
  void take_value(const amounts::AmountValue& value, std::string_view amount_text);
  /// Hands on the entry of a line whose amounts have been taken; its first
  /// '$' stands at `dollar` (npos when the kept text holds none).
  void end_line(std::string_view line, std::size_t dollar, bool has_dollar);
  void end_carried_line();
  void keep(std::string_view text);

  /// Hands each amount the scanner finds to take_amount_piece.
  struct AmountPieceTaker {
    LedgerEntryReader* reader;
    void operator()(std::string_view text, bool ends) const { reader->take_amount_piece(text, ends); }
  };

  EntryFound found_;
  amounts::AmountScanner<AmountPieceTaker> scanner_;
  /// The start of a line that goes on in the next piece; only as much of it
  /// is kept as is read of a long line (its amounts are taken as they pass
  /// through the scanner).
  std::string carried_;
  bool carrying_ = false;
  bool carried_dollar_ = false;
  // The amounts of the line being read.
  std::size_t amounts_ = 0;
  amounts::AmountValue first_amount_;
  /// The line's one amount when it is written as exported ("12.50").
  std::string_view plain_amount_;
  amounts::Subtotal line_sum_;
  std::string not_added_;
  /// An amount that runs on over pieces, read as its pieces come; only as
  /// much of its text is kept as is read of a long line.
  amounts::AmountReader running_amount_;
  std::string running_amount_text_;
  bool amount_running_on_ = false;
  std::string amount_text_;
  std::string date_text_utf8_;
  std::string description_utf8_;
  std::string not_added_utf8_;
  CalendarDate last_date_;
  std::array<char, 10> iso_date_{'1', '9', '6', '9', '-', '0', '1', '-', '0', '1'};
  /// The entry of every common line, its fixed fields set once.
  LedgerEntry common_entry_;
  // Stored bytes (read_stored).
  bool held_return_ = false;       ///< the last piece ended with a '\r', not handed on yet
  bool stored_line_open_ = false;  ///< the last piece did not end with a '\n'
  std::string stored_text_;        ///< a line with its "\r\n" made a "\n"
};

}  // namespace inkwick::storage
