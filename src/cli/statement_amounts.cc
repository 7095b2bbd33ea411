/*
 * Turns one amount field of a statement into plain text with two decimals, and tells which decimal
 * mark a field gives away. Both jobs start alike: take_front and take_back strip blanks, currency
 * and signs from the ends and note the signs in an Around, then number_marks reduces the middle to
 * digits, points and commas. decimal_mark_shown judges those marks alone, while
 * read_statement_amount needs the mark from its caller and answers a field it refuses with a
 * reason.
 */
#include "cli/statement_amounts.h"

#include <array>

#include "text/ascii.h"

namespace inkwick::cli {
namespace {

constexpr std::string_view kNoDigits = "no digits";
constexpr std::string_view kTwoSigns = "more than one sign";
constexpr std::string_view kUnclosedParenthesis = "a parenthesis that is not closed";
constexpr std::string_view kTwoDecimalMarks = "more than one decimal mark";
constexpr std::string_view kTooManyDecimals = "more than two decimal places";
constexpr std::string_view kUnknownCharacters = "characters that are no part of an amount";

/// Blanks that may stand around an amount or between groups of its digits:
/// the space, the no-break space and the narrow and thin spaces.
constexpr std::array<std::string_view, 5> kBlanks = {" ", "\t", "\xC2\xA0", "\xE2\x80\xAF", "\xE2\x80\x89"};
/// Separators of thousands besides the decimal marks and blanks: the
/// apostrophe and the right single quote.
constexpr std::array<std::string_view, 2> kApostrophes = {"'", "\xE2\x80\x99"};
constexpr std::array<std::string_view, 2> kMinusSigns = {"-", "\xE2\x88\x92"};
constexpr std::array<std::string_view, 12> kCurrencySigns = {
    "$", "\xE2\x82\xAC" /* euro */, "\xC2\xA3" /* pound */, "\xC2\xA5" /* yen */, "\xE2\x82\xB9" /* rupee */,
    "\xE2\x82\xA9" /* won */, "\xE2\x82\xBD" /* ruble */, "\xE2\x82\xBA" /* lira */, "\xE2\x82\xAA" /* shekel */,
    "\xC2\xA2" /* cent */, "\xE2\x82\xB1" /* peso */, "\xC2\xA4" /* any currency */};

// Gives the length in bytes of the choice found, 0 for none, so callers use it both as a condition
// and as the count to strip. An empty choice would look like no match.
template <std::size_t N>
std::size_t starts_with_any(std::string_view text, const std::array<std::string_view, N>& choices) {
  for (const std::string_view choice : choices) {
    if (text.starts_with(choice)) return choice.size();
  }
  return 0;
}

template <std::size_t N>
std::size_t ends_with_any(std::string_view text, const std::array<std::string_view, N>& choices) {
  for (const std::string_view choice : choices) {
    if (text.ends_with(choice)) return choice.size();
  }
  return 0;
}

/// A currency's three-letter code, such as USD or EUR.
bool is_code_letter(char c) { return c >= 'A' && c <= 'Z'; }

// A fourth capital rules the code out, so "EURO 5" keeps its letters and is refused later. The
// size test comes first to keep text[3] in bounds.
std::size_t code_at_start(std::string_view text) {
  return text.size() >= 3 && is_code_letter(text[0]) && is_code_letter(text[1]) && is_code_letter(text[2]) &&
                 (text.size() == 3 || !is_code_letter(text[3]))
             ? 3
             : 0;
}

std::size_t code_at_end(std::string_view text) {
  const std::size_t n = text.size();
  return n >= 3 && is_code_letter(text[n - 1]) && is_code_letter(text[n - 2]) && is_code_letter(text[n - 3]) &&
                 (n == 3 || !is_code_letter(text[n - 4]))
             ? 3
             : 0;
}

/// The sign and the currency around the digits, taken off the field.
struct Around {
  bool minus = false;
  bool opened = false;  ///< an opening parenthesis
  bool closed = false;
  // Counts plus and minus signs from both ends, so "-5-" gives 2; parentheses are not counted
  // here.
  int signs = 0;
};

void take_front(std::string_view& text, Around& around) {
  for (;;) {
    std::size_t n = 0;
    // The body is empty because blanks and currency leave no trace in Around; the condition has
    // already set n to the length to strip.
    if ((n = starts_with_any(text, kBlanks)) || (n = starts_with_any(text, kCurrencySigns)) ||
        (n = code_at_start(text))) {
    } else if ((n = starts_with_any(text, kMinusSigns))) {
      around.minus = true;
      ++around.signs;
    } else if (text.starts_with('+')) {
      n = 1;
      ++around.signs;
    } else if (text.starts_with('(')) {
      n = 1;
      around.opened = true;
    } else {
      return;
    }
    // Here n is at least 1, so the text shrinks each round; empty text matches nothing and ends
    // the loop.
    text.remove_prefix(n);
  }
}

void take_back(std::string_view& text, Around& around) {
  for (;;) {
    std::size_t n = 0;
    if ((n = ends_with_any(text, kBlanks)) || (n = ends_with_any(text, kCurrencySigns)) || (n = code_at_end(text))) {
    } else if ((n = ends_with_any(text, kMinusSigns))) {
      around.minus = true;
      ++around.signs;
    } else if (text.ends_with('+')) {
      n = 1;
      ++around.signs;
    } else if (text.ends_with(')')) {
      n = 1;
      around.closed = true;
    } else {
      return;
    }
    text.remove_suffix(n);
  }
}

/// The digits and marks of the number itself, blanks and apostrophes
/// between its groups left out: "1 234,56" gives "1234,56".
bool number_marks(std::string_view number, std::string& marks) {
  marks.clear();
  while (!number.empty()) {
    const char c = number.front();
    if (text::is_digit(c) || c == '.' || c == ',') {
      marks.push_back(c);
      number.remove_prefix(1);
      continue;
    }
    std::size_t n = starts_with_any(number, kBlanks);
    if (n == 0) n = starts_with_any(number, kApostrophes);
    if (n == 0) return false;
    number.remove_prefix(n);
  }
  return true;
}

// Stops at one digit so that "000" gives "0" and not an empty whole part.
std::string_view without_leading_zeros(std::string_view digits) {
  while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
  return digits;
}

}  // namespace

DecimalMark decimal_mark_shown(std::string_view field) {
  Around around;
  take_front(field, around);
  take_back(field, around);
  std::string marks;
  if (!number_marks(field, marks)) return DecimalMark::unknown;
  const std::size_t last = marks.find_last_of(".,");
  if (last == std::string::npos) return DecimalMark::unknown;
  const char mark = marks[last];
  const char other = mark == '.' ? ',' : '.';
  const DecimalMark as_mark = mark == '.' ? DecimalMark::point : DecimalMark::comma;
  const DecimalMark as_other = mark == '.' ? DecimalMark::comma : DecimalMark::point;
  if (marks.find(other) != std::string::npos) return as_mark;  // the last mark of two kinds
  if (marks.find(mark) != last) return as_other;                // one kind, more than once: thousands
  // A lone mark before three digits could be either kind, as in "1,234"; "12.50" has 5 - 2 - 1 = 2
  // digits after it, so its point is the decimal mark.
  return marks.size() - last - 1 == 3 ? DecimalMark::unknown : as_mark;
}

std::string read_statement_amount(std::string_view field, DecimalMark mark, StatementAmount& amount) {
  Around around;
  take_front(field, around);
  take_back(field, around);
  // An opening parenthesis counts as a minus, so "-(5)" makes 1 + 1 = 2 and is refused.
  if (around.signs + (around.opened ? 1 : 0) > 1) return std::string(kTwoSigns);
  if (around.opened != around.closed) return std::string(kUnclosedParenthesis);
  std::string marks;
  if (!number_marks(field, marks)) return std::string(kUnknownCharacters);

  const char decimal = mark == DecimalMark::comma ? ',' : '.';
  std::string whole;
  std::string fraction;
  bool in_fraction = false;
  for (const char c : marks) {
    // Marks other than the decimal one are dropped wherever they stand: with a comma as the mark,
    // "1.2.3" reads as 123.00.
    if (mark != DecimalMark::unknown && c == decimal) {
      if (in_fraction) return std::string(kTwoDecimalMarks);
      in_fraction = true;
    } else if (text::is_digit(c)) {
      (in_fraction ? fraction : whole).push_back(c);
    }
  }
  if (whole.empty() && fraction.empty()) return std::string(kNoDigits);
  while (fraction.size() > 2 && fraction.back() == '0') fraction.pop_back();
  // Spare trailing zeros are gone by now, so "12.500" passes with "50", while "12.345" still has
  // three digits and is refused instead of rounded.
  if (fraction.size() > 2) return std::string(kTooManyDecimals);
  fraction.resize(2, '0');

  // The conditional makes a temporary string that the view points into; copying it within this
  // same statement keeps the view valid. Nothing is written to amount before this point, so a
  // refusal leaves it as it was.
  amount.text = std::string(without_leading_zeros(whole.empty() ? "0" : whole));
  amount.text.append(".").append(fraction);
  // Has to follow the text, which zero() compares: "-0.00" comes out as not negative.
  amount.negative = (around.minus || around.opened) && !amount.zero();
  return {};
}

bool is_empty_amount(std::string_view field) { return field.find_first_not_of(" \t") == std::string_view::npos; }

}  // namespace inkwick::cli
