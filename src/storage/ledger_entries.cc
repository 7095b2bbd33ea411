#include "storage/ledger_entries.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <utility>

#include "amounts/amount_value.h"
#include "storage/ledger_format.h"
#include "text/ascii.h"
#include "text/byte_scan.h"
#include "text/utf8.h"

namespace inkwick::storage {
namespace {

/// Of a longer line, only the first this many bytes are read for its date
/// and description (and of the amounts it does not add, as many bytes of
/// their text), wherever the pieces of the text end. One byte more is held,
/// to know where the cut falls.
constexpr std::size_t kLongestKeptLine = 4096;

bool is_leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int days_in_month(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && is_leap_year(year) ? 29 : kDays[month - 1];
}

/// Reads "MM/DD/YY" from the eight characters at `eight` (see read_date).
inline bool read_eight_character_date(const char* eight, CalendarDate& date) {
  // All eight characters at once: "MM/DD/YY" less "00/00/00" leaves each
  // digit's value and zero where the slashes stand; any other character
  // leaves a byte of 10 or more, or a nonzero byte where a slash belongs.
  const std::uint64_t values = text::load8(eight) ^ text::load8("00/00/00");
  constexpr std::uint64_t kHighNibbles = 0xF0F0F0F0F0F0F0F0ULL;
  if ((values & kHighNibbles) != 0 || ((values + text::spread8(6)) & kHighNibbles) != 0 ||
      (values & text::load8("\0\0\xFF\0\0\xFF\0\0")) != 0) {
    return false;
  }
  int month = 0;
  int day = 0;
  int short_year = 0;
  if constexpr (text::kFirstByteLowest) {
    // Each pair of digits at once: the pair's value in its first byte.
    const std::uint64_t pairs = values * 10 + (values >> 8);
    month = static_cast<int>(pairs & 0xFF);
    day = static_cast<int>(pairs >> 24 & 0xFF);
    short_year = static_cast<int>(pairs >> 48 & 0xFF);
  } else {
    const auto value = [eight](std::size_t i) { return eight[i] - '0'; };
    month = value(0) * 10 + value(1);
    day = value(3) * 10 + value(4);
    short_year = value(6) * 10 + value(7);
  }
  const int year = short_year >= 69 ? 1900 + short_year : 2000 + short_year;
  if (month < 1 || month > 12 || day < 1 || day > days_in_month(year, month)) return false;
  date = {year, month, day};
  return true;
}

bool is_heading(std::string_view line) {
  if (line.find_first_not_of(" \t") == std::string_view::npos) return true;
  if (line == kColumnHeader) return true;
  return line.starts_with(kTitleIndent) && line.ends_with(kTitleEnd);
}

std::string_view without_trailing_dots(std::string_view text) {
  return text.substr(0, text.size() - text::count_at_end(text, '.'));
}

/// Whether sixteen characters are all dots, eight at a time.
bool holds_only_dots(std::string_view sixteen) {
  std::uint64_t first = 0;
  std::uint64_t second = 0;
  std::memcpy(&first, sixteen.data(), sizeof first);
  std::memcpy(&second, sixteen.data() + sizeof first, sizeof second);
  constexpr std::uint64_t kEightDots = 0x2E2E2E2E2E2E2E2EULL;
  return first == kEightDots && second == kEightDots;
}

/// Whether the number is held whole in `digits`, with 0 to 9 decimals: at
/// most 18 digits before the point and 9 after, always within the subtotal's
/// digits, and written out by write_plain.
bool is_one_word_of_cents(const amounts::AmountValue& value) {
  return value.fits_one_word() && value.power <= 0 && value.power > -10;
}

/// Whether the view adds this amount to its subtotal.
bool view_adds(const amounts::AmountValue& value) {
  if (is_one_word_of_cents(value)) return true;
  amounts::Subtotal probe;
  probe.add(value);
  return probe.left_out() == 0;
}

/// A sum as the subtotal prints it ("145.5", "100", "-3") with at least two
/// decimals.
void with_two_decimals(std::string& text) {
  const std::size_t point = text.find('.');
  if (point == std::string::npos) {
    text.append(".00");
  } else if (const std::size_t decimals = text.size() - point - 1; decimals < 2) {
    text.append(2 - decimals, '0');
  }
}

/// An amount held in one word with 0 to 9 decimals (is_one_word_of_cents) as
/// exact text with at least two decimals.
void write_plain(const amounts::AmountValue& value, std::string& text) {
  const auto decimals = static_cast<std::size_t>(-value.power);
  std::uint64_t scale = 1;
  for (std::size_t i = 0; i < decimals; ++i) scale *= 10;
  char digits[24];
  text.clear();
  if (value.negative) text.push_back('-');
  auto end = std::to_chars(digits, digits + sizeof digits, value.digits / scale).ptr;
  text.append(digits, end);
  text.push_back('.');
  end = std::to_chars(digits, digits + sizeof digits, value.digits % scale + scale).ptr;
  text.append(digits + 1, end);  // the fraction with its leading zeros
  if (decimals < 2) text.append(2 - decimals, '0');
}

/// "YYYY-MM-DD" of a date read from "MM/DD/YY": the digits are copied.
void write_iso_date(std::string_view text, const CalendarDate& date, std::array<char, 10>& iso) {
  std::memcpy(iso.data(), date.year < 2000 ? "19" : "20", 2);
  std::memcpy(iso.data() + 2, text.data() + 6, 2);
  iso[4] = '-';
  std::memcpy(iso.data() + 5, text.data(), 2);
  iso[7] = '-';
  std::memcpy(iso.data() + 8, text.data() + 3, 2);
}

/// How long the amount in plain cents at text[from] is: digits, a point and
/// two digits, with no leading zero before a digit ("12.50", "0.50"), the
/// amount as the entry dialogue writes it and as it is exported. 0 when none
/// starts there, and when it has more digits before the point than the view
/// adds: such an amount is read as any other, and left out.
std::size_t plain_cents_at(std::string_view text, std::size_t from) {
  const std::size_t digits = text::count_digits(text, from);
  const std::size_t point = from + digits;
  if (digits == 0 || digits > static_cast<std::size_t>(amounts::kMostWholeDigits) || point + 3 > text.size() ||
      text[point] != '.' || !text::is_digit(text[point + 1]) || !text::is_digit(text[point + 2]) ||
      (text[from] == '0' && digits > 1)) {
    return 0;
  }
  return digits + 3;
}

/// An amount in plain cents and the line end right after it.
struct CentsAndLineEnd {
  std::size_t amount = 0;  ///< its length; 0 when there is none
  std::size_t line = 0;    ///< the length of both together
};

/// The amount in plain cents at text[from] (see plain_cents_at) and the line
/// feed right after it, or in stored text (kStored) the "\r\n" that text
/// mode reads as one; nothing when they do not stand there. The usual amount
/// is looked at in one block of sixteen bytes.
template <bool kStored>
CentsAndLineEnd plain_cents_and_line_end_at(std::string_view text, std::size_t from) {
  // The point, two digits and the line end within sixteen.
  constexpr std::size_t kMostWholeInOneBlock = kStored ? 11 : 12;
  const char* const at = text.data() + from;
  std::size_t amount = 0;
  if (from + 16 <= text.size()) {
    const std::uint32_t digits = text::Bytes16::load(at).digits().marks();
    const auto whole = static_cast<std::size_t>(std::countr_one(digits));
    if (whole <= kMostWholeInOneBlock) {
      const bool plain = whole >= 1 && at[whole] == '.' && (digits >> (whole + 1) & 3U) == 3U &&
                         (at[0] != '0' || whole == 1);
      if (!plain) return {};
      amount = whole + 3;
    }
  }
  if (amount == 0) {
    amount = plain_cents_at(text, from);
    if (amount == 0) return {};
  }
  std::size_t line = amount;
  if (kStored && from + line < text.size() && at[line] == '\r') ++line;
  if (from + line >= text.size() || at[line] != '\n') return {};
  return {amount, line + 1};
}

/// Whether the whole of `text` is an amount in plain cents.
bool is_plain_cents(std::string_view text) { return !text.empty() && plain_cents_at(text, 0) == text.size(); }

/// The text as read: at most its first kLongestKeptLine bytes, cut before
/// a UTF-8 sequence that would not stand whole. Needs the byte after the
/// cut, when there is one.
std::string_view cut_long_text(std::string_view text) {
  if (text.size() <= kLongestKeptLine) return text;
  std::size_t cut = kLongestKeptLine;
  // A sequence is four bytes at most: its first byte stands at most three before.
  while (cut > kLongestKeptLine - 3 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut);
}

}  // namespace

bool read_date(std::string_view text, CalendarDate& date) {
  return text.size() == kDateLength && read_eight_character_date(text.data(), date);
}

LedgerEntryReader::LedgerEntryReader(EntryFound found)
    : found_(std::move(found)),
      scanner_(AmountPieceTaker{this}) {
  common_entry_.date_kind = DateKind::dated;
  common_entry_.iso_date = std::string_view(iso_date_.data(), iso_date_.size());
  common_entry_.has_amount = true;
}

void LedgerEntryReader::read(std::string_view piece) {
  while (!piece.empty()) {
    if (!carrying_) {
      if (const std::size_t length = read_common_line<false>(piece); length != 0) {
        piece.remove_prefix(length);
        continue;
      }
    }
    const void* line_feed = std::memchr(piece.data(), '\n', piece.size());
    if (line_feed == nullptr) {
      // The line goes on in the next piece: its amounts are taken as they pass.
      carried_dollar_ = carried_dollar_ || piece.find('$') != std::string_view::npos;
      scanner_.scan(piece);
      keep(piece);
      carrying_ = true;
      return;
    }
    const auto length = static_cast<std::size_t>(static_cast<const char*>(line_feed) - piece.data());
    const std::string_view line = piece.substr(0, length);
    if (carrying_) {
      carried_dollar_ = carried_dollar_ || line.find('$') != std::string_view::npos;
      scanner_.scan(piece.substr(0, length + 1));
      keep(line);
      end_carried_line();
    } else {
      const std::size_t dollar = take_amounts(line);
      end_line(cut_long_text(line), dollar, dollar != std::string_view::npos);
    }
    piece.remove_prefix(length + 1);
  }
}

template <bool kStored>
std::size_t LedgerEntryReader::read_common_line(std::string_view text) {
  constexpr std::size_t kDescriptionStart = kDateLength + kDotLeader.size();
  constexpr std::size_t kShortest = kDescriptionStart + std::string_view("$0.00\n").size();
  if (text.size() < kShortest || !holds_only_dots(text.substr(kDateLength, kDotLeader.size()))) return 0;
  CalendarDate date;
  if (!read_eight_character_date(text.data(), date)) return 0;
  // The description and its fill, up to the '$'.
  const std::optional<text::ColumnScan> column = text::scan_column(text, kDescriptionStart, '$', '\n');
  if (!column) return 0;
  const std::size_t dollar = kDescriptionStart + column->end;
  if (text[dollar] != '$') return 0;
  // The amount in plain cents, then the line end.
  const std::size_t amount_start = dollar + 1;
  const CentsAndLineEnd rest = plain_cents_and_line_end_at<kStored>(text, amount_start);
  if (rest.amount == 0) return 0;

  last_date_ = date;
  write_iso_date(text, last_date_, iso_date_);
  // Only the fields that differ from line to line are set.
  LedgerEntry& entry = common_entry_;
  entry.date = last_date_;
  entry.date_text = std::string_view(text.data(), kDateLength);
  // The dot fill is plain: the description is plain when all before the '$' is.
  entry.description = std::string_view(text.data() + kDescriptionStart, column->end - column->dots);
  entry.plain_description = column->plain;
  if (!entry.plain_description) entry.description = text::as_valid_utf8(entry.description, description_utf8_);
  entry.amount = std::string_view(text.data() + amount_start, rest.amount);
  found_(entry);
  return amount_start + rest.line;
}

void LedgerEntryReader::read_stored(std::string_view piece) {
  if (piece.empty()) return;
  stored_line_open_ = piece.back() != '\n';
  if (held_return_) {
    // The '\r' that ended the piece before: a line end with a '\n' after it.
    held_return_ = false;
    if (piece.front() == '\n') {
      read("\n");
      piece.remove_prefix(1);
    } else {
      read("\r");
    }
  }
  while (!piece.empty()) {
    if (!carrying_) {
      if (const std::size_t length = read_common_line<true>(piece); length != 0) {
        piece.remove_prefix(length);
        continue;
      }
    }
    // Any other line goes as text mode hands it on, through the general
    // path: only a '\r' right before its '\n' is taken out.
    const void* const line_feed = std::memchr(piece.data(), '\n', piece.size());
    const std::size_t length =
        line_feed == nullptr ? piece.size() : static_cast<std::size_t>(static_cast<const char*>(line_feed) - piece.data()) + 1;
    std::string_view stored = piece.substr(0, length);
    piece.remove_prefix(length);
    if (line_feed == nullptr) {
      // A '\r' at the end waits for the next piece to show what it is.
      held_return_ = stored.back() == '\r';
      if (held_return_) stored.remove_suffix(1);
      read(stored);
    } else if (stored.size() >= 2 && stored[stored.size() - 2] == '\r') {
      stored_text_.assign(stored.substr(0, stored.size() - 2)).push_back('\n');
      read(stored_text_);
    } else {
      read(stored);
    }
  }
}

void LedgerEntryReader::finish_stored() {
  // As the whole-file loader ends a text: a '\r' at the very end is text, and
  // a last line without its line end gets one.
  if (held_return_) read("\r");
  held_return_ = false;
  if (stored_line_open_) read("\n");
  stored_line_open_ = false;
  finish();
}

void LedgerEntryReader::finish() {
  scanner_.finish();
  if (carrying_) end_carried_line();
}

void LedgerEntryReader::end_carried_line() {
  const std::string_view line = cut_long_text(carried_);
  end_line(line, line.find('$'), carried_dollar_);
  carried_.clear();
  carrying_ = false;
  carried_dollar_ = false;
}

std::size_t LedgerEntryReader::take_amounts(std::string_view line) {
  const std::size_t dollar = line.find('$');
  if (dollar == std::string_view::npos) return dollar;
  const std::string_view after = line.substr(dollar + 1);
  // The usual line has one '$', its amount at the end: read where it stands,
  // by the scanner's rule (to the line end, stopping before an 'N').
  if (after.find('$') != std::string_view::npos) {
    scanner_.scan(line);
    scanner_.finish();
    return dollar;
  }
  const std::string_view amount_text = after.substr(0, after.find('N'));
  if (is_plain_cents(amount_text)) {
    // Such as "12.50": the amount is already written as it is exported.
    plain_amount_ = amount_text;
    amounts_ = 1;
  } else if (!amount_text.empty()) {
    take_amount(amount_text);
  }
  return dollar;
}

void LedgerEntryReader::keep(std::string_view text) {
  if (carried_.size() <= kLongestKeptLine) carried_.append(text.substr(0, kLongestKeptLine + 1 - carried_.size()));
}

void LedgerEntryReader::take_amount_piece(std::string_view text, bool ends) {
  if (ends && !amount_running_on_) {
    take_amount(text);
    return;
  }
  running_amount_.take(text);
  if (running_amount_text_.size() <= kLongestKeptLine) {
    running_amount_text_.append(text.substr(0, kLongestKeptLine + 1 - running_amount_text_.size()));
  }
  amount_running_on_ = !ends;
  if (!ends) return;
  take_value(running_amount_.value(), running_amount_text_);
  running_amount_ = amounts::AmountReader{};
  running_amount_text_.clear();
}

void LedgerEntryReader::take_amount(std::string_view amount_text) {
  take_value(amounts::amount_value(amount_text), amount_text);
}

void LedgerEntryReader::take_value(const amounts::AmountValue& value, std::string_view amount_text) {
  if (!view_adds(value)) {
    if (not_added_.size() <= kLongestKeptLine) {
      if (!not_added_.empty()) not_added_.push_back(' ');
      not_added_.push_back('$');
      not_added_.append(amount_text.substr(0, kLongestKeptLine + 1));
    }
    return;
  }
  if (amounts_ == 0) {
    first_amount_ = value;
  } else {
    if (amounts_ == 1) {
      line_sum_ = amounts::Subtotal();
      line_sum_.add(first_amount_);
    }
    line_sum_.add(value);
  }
  ++amounts_;
}

void LedgerEntryReader::end_line(std::string_view line, std::size_t dollar, bool has_dollar) {
  if (!has_dollar && is_heading(line)) return;

  LedgerEntry entry;
  const std::string_view before_amount = line.substr(0, dollar);

  std::string_view rest = before_amount;
  if (before_amount.size() >= kDateLength + kDotLeader.size() &&
      holds_only_dots(before_amount.substr(kDateLength, kDotLeader.size())) &&
      before_amount[kDateLength - 1] != '.') {
    // The common line: an eight-character date, then the leader (the first
    // run of sixteen dots starts here, as its character before is no dot).
    entry.date_text = before_amount.substr(0, kDateLength);
    rest.remove_prefix(kDateLength + kDotLeader.size());
  } else if (before_amount.starts_with(kNoDate) &&
      before_amount.substr(kNoDate.size()).starts_with(kDotLeader)) {
    rest.remove_prefix(kNoDate.size() + kDotLeader.size());
  } else if (const std::size_t leader = before_amount.find(kDotLeader); leader != std::string_view::npos) {
    entry.date_text = before_amount.substr(0, leader);
    rest.remove_prefix(leader + kDotLeader.size());
  }
  if (entry.date_text.empty()) {
    entry.date_kind = DateKind::none;
  } else if (read_date(entry.date_text, last_date_)) {
    entry.date_kind = DateKind::dated;
    write_iso_date(entry.date_text, last_date_, iso_date_);
  } else {
    entry.date_kind = DateKind::not_a_date;
  }
  entry.date = last_date_;
  entry.iso_date = std::string_view(iso_date_.data(), iso_date_.size());

  if (has_dollar) {
    entry.description = without_trailing_dots(rest);
    entry.not_added = cut_long_text(not_added_);
  } else {
    // No "$": the amount was not given, and its text ("NA") follows the fill.
    std::size_t amount_start = std::string_view::npos;
    if (rest.size() > kDescriptionColumnWidth && rest[kDescriptionColumnWidth - 1] == '.' &&
        rest[kDescriptionColumnWidth] == 'N') {
      amount_start = kDescriptionColumnWidth;
    } else if (const std::size_t fill_end = rest.rfind(".N"); fill_end != std::string_view::npos) {
      amount_start = fill_end + 1;
    }
    entry.description = without_trailing_dots(rest.substr(0, amount_start));
    if (amount_start != std::string_view::npos) entry.not_added = rest.substr(amount_start);
  }

  if (!plain_amount_.empty()) {
    entry.amount = plain_amount_;
  } else if (amounts_ == 1 && is_one_word_of_cents(first_amount_)) {
    write_plain(first_amount_, amount_text_);
  } else if (amounts_ == 1) {
    amounts::Subtotal one;
    one.add(first_amount_);
    amount_text_ = one.text();
    with_two_decimals(amount_text_);
  } else if (amounts_ > 1) {
    amount_text_ = line_sum_.text();
    with_two_decimals(amount_text_);
  }
  entry.has_amount = amounts_ > 0;
  if (entry.has_amount && plain_amount_.empty()) entry.amount = amount_text_;

  // The formats are read as UTF-8.
  if (entry.date_kind != DateKind::dated) entry.date_text = text::as_valid_utf8(entry.date_text, date_text_utf8_);
  entry.plain_description = text::is_plain_text(entry.description);
  if (!entry.plain_description) entry.description = text::as_valid_utf8(entry.description, description_utf8_);
  if (!entry.not_added.empty()) entry.not_added = text::as_valid_utf8(entry.not_added, not_added_utf8_);
  found_(entry);
  amounts_ = 0;
  plain_amount_ = {};
  not_added_.clear();
}

}  // namespace inkwick::storage
