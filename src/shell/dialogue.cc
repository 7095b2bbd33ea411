/*
 * Builds characters from console bytes, and answers from characters. Reads of input pass through
 * next_byte_or_end, which serves put-back bytes before new ones and notes whether a typed line is
 * unfinished. The _or_end functions return false when input ends; next_byte and next_character
 * throw InputEnded. Bounded lines and numbers are asked for again until an answer fits.
 */
#include "shell/dialogue.h"

#include <limits>
#include <optional>

#include "text/ascii.h"
#include "text/utf8.h"

namespace inkwick::shell {
namespace {

constexpr std::string_view kTooLongBefore = "\nThat answer is too long. Please use no more than ";
constexpr std::string_view kTooLongAfter = " characters.\n";
constexpr std::string_view kNotANumber = "\nThat is not a number. Please enter a number.\n";

}  // namespace

void Dialogue::say(std::string_view text) { console_.write(text); }

bool Dialogue::next_byte_or_end(char& c) {
  if (!put_back_.empty()) {
    // This path does not reach read_char(), so the text said so far is flushed here.
    console_.flush();
    c = put_back_.front();
    put_back_.erase(0, 1);
  } else {
    const std::optional<char> next = console_.read_char();
    if (!next) return false;
    c = *next;
  }
  inside_typed_line_ = c != '\n';
  return true;
}

std::string Dialogue::rest_of_character(char lead) {
  std::string character(1, lead);
  const std::size_t wanted = text::expected_length(lead);
  bool whole = true;
  char byte = 0;
  while (whole && character.size() < wanted) {
    whole = next_byte_or_end(byte);
    if (whole) {
      // The byte is appended before it is judged, so one that does not continue the sequence is
      // put back too. For E6 97 62, the 62 fails: 97 62 goes in front of any bytes still waiting
      // and E6 is returned alone.
      character.push_back(byte);
      whole = text::continues(lead, character.size() - 1, byte);
    }
  }
  if (!whole) {
    // Not a whole valid sequence: the lead byte is a character of its own,
    // and what followed it is read again as the next characters.
    put_back_.insert(0, character, 1);
    character.resize(1);
  }
  return character;
}

char Dialogue::next_byte() {
  char c = 0;
  if (!next_byte_or_end(c)) throw InputEnded{};
  return c;
}

bool Dialogue::next_character_or_end(std::string& character) {
  char lead = 0;
  if (!next_byte_or_end(lead)) return false;
  character = rest_of_character(lead);
  return true;
}

std::string Dialogue::next_character() {
  std::string character;
  if (!next_character_or_end(character)) throw InputEnded{};
  return character;
}

// End of input stops this quietly; the caller can still say its message, and its next required
// read throws.
void Dialogue::discard_rest_of_line() {
  char c = 0;
  while (next_byte_or_end(c) && c != '\n') {
  }
}

char Dialogue::ask_key(std::string_view prompt) {
  say(prompt);
  const std::string key = next_character();
  std::string discarded;
  // The result is ignored, so a key that is the last character of the input still counts as an
  // answer.
  if (key != "\n") next_character_or_end(discarded);
  return key.front();
}

char Dialogue::ask_yes_no(std::string_view prompt) {
  const char key = ask_key(prompt);
  return key == '\n' ? 'Y' : text::to_upper(key);
}

std::string Dialogue::ask_line(std::string_view prompt, std::size_t limit) {
  // A limit of 30 keeps 29 characters. The limit must be at least 1, as the subtraction is
  // unsigned.
  const std::size_t kept = limit - 1;
  for (;;) {
    say(prompt);
    std::string line;
    std::size_t characters = 0;
    std::string c = next_character();
    bool ended = false;
    while (c != "\n" && characters <= kept) {
      line.append(c);
      ++characters;
      if (!next_character_or_end(c)) {
        ended = true;
        break;
      }
    }
    if (characters <= kept) return line;  // a last line without its line feed counts too
    // With limit 4 and "abcd", c already holds the line feed when the loop stops. Discarding then
    // would swallow the next line.
    if (!ended && c != "\n") discard_rest_of_line();
    say(kTooLongBefore);
    say(std::to_string(kept));
    say(kTooLongAfter);
  }
}

std::int64_t Dialogue::ask_number(std::string_view prompt) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  for (;;) {
    say(prompt);
    char c = next_byte();
    while (c == ' ' || c == '\t' || c == '\n') c = next_byte();
    bool negative = false;
    if (c == '+' || c == '-') {
      negative = c == '-';
      // A sign at the end of input is treated like a sign alone on its line: the message appears,
      // and the next read throws.
      if (!next_byte_or_end(c)) c = '\n';
    }
    if (!text::is_digit(c)) {
      if (c != '\n') discard_rest_of_line();
      say(kNotANumber);
      continue;
    }
    std::int64_t value = 0;
    bool more = true;
    while (more && text::is_digit(c)) {
      const int digit = c - '0';
      // The test comes before the multiplication, so nothing overflows. At 922337203685477580 a
      // digit 7 still fits and gives exactly kMax, while 8 is held at kMax, as is whatever
      // follows.
      value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
      more = next_byte_or_end(c);
    }
    // The character that ended the number is the one more that is discarded,
    // all of it.
    if (more) rest_of_character(c);
    // The low end is -kMax, so the negation cannot overflow.
    return negative ? -value : value;
  }
}

std::string Dialogue::ask_fresh_line(std::string_view prompt) {
  // The flag alone is not enough. After a lone C3 and a line feed, the line feed was read, which
  // cleared the flag, and then put back; it still has to be discarded.
  if (inside_typed_line_ || !put_back_.empty()) discard_rest_of_line();
  say(prompt);
  // Only short answers are ever compared: a long line is kept as its first
  // bytes, which are enough to tell it from any of them.
  constexpr std::size_t kKeptBytes = 8;
  std::string line;
  for (char c = next_byte(); c != '\n'; c = next_byte()) {
    if (line.size() < kKeptBytes) line.push_back(c);
  }
  return line;
}

void Dialogue::pause(std::string_view prompt) { ask_key(prompt); }

void Dialogue::acknowledge() {
  console_.flush();
  std::string ignored;
  next_character_or_end(ignored);
}

}  // namespace inkwick::shell
