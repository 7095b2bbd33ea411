#include "shell/dialogue.h"

#include <limits>
#include <optional>

namespace inkwick::shell {
namespace {

constexpr std::string_view kTooLongBefore = "\nThat answer is too long. Please use no more than ";
constexpr std::string_view kTooLongAfter = " characters.\n";
constexpr std::string_view kNotANumber = "\nThat is not a number. Please enter a number.\n";

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

char to_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

void Dialogue::say(std::string_view text) { console_.write(text); }

char Dialogue::next_char() {
  const std::optional<char> c = console_.read_char();
  if (!c) throw InputEnded{};
  inside_typed_line_ = *c != '\n';
  return *c;
}

bool Dialogue::next_char_or_end(char& c) {
  const std::optional<char> next = console_.read_char();
  if (!next) return false;
  c = *next;
  inside_typed_line_ = c != '\n';
  return true;
}

void Dialogue::discard_rest_of_line() {
  char c = 0;
  while (next_char_or_end(c) && c != '\n') {
  }
}

char Dialogue::ask_key(std::string_view prompt) {
  say(prompt);
  const char key = next_char();
  char discarded = 0;
  if (key != '\n') next_char_or_end(discarded);
  return key;
}

char Dialogue::ask_yes_no(std::string_view prompt) {
  const char key = ask_key(prompt);
  return key == '\n' ? 'Y' : to_upper(key);
}

std::string Dialogue::ask_line(std::string_view prompt, std::size_t limit) {
  const std::size_t kept = limit - 1;
  for (;;) {
    say(prompt);
    std::string line;
    char c = next_char();
    bool ended = false;
    while (c != '\n' && line.size() <= kept) {
      line.push_back(c);
      if (!next_char_or_end(c)) {
        ended = true;
        break;
      }
    }
    if (line.size() <= kept) return line;  // a last line without its line feed counts too
    if (!ended && c != '\n') discard_rest_of_line();
    say(kTooLongBefore);
    say(std::to_string(kept));
    say(kTooLongAfter);
  }
}

std::int64_t Dialogue::ask_number(std::string_view prompt) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  for (;;) {
    say(prompt);
    char c = next_char();
    while (c == ' ' || c == '\t' || c == '\n') c = next_char();
    bool negative = false;
    if (c == '+' || c == '-') {
      negative = c == '-';
      if (!next_char_or_end(c)) c = '\n';
    }
    if (!is_digit(c)) {
      if (c != '\n') discard_rest_of_line();
      say(kNotANumber);
      continue;
    }
    std::int64_t value = 0;
    bool more = true;
    while (more && is_digit(c)) {
      const int digit = c - '0';
      value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
      more = next_char_or_end(c);
    }
    // The character that ended the number is the one more that is discarded.
    return negative ? -value : value;
  }
}

std::string Dialogue::ask_fresh_line(std::string_view prompt) {
  if (inside_typed_line_) discard_rest_of_line();
  say(prompt);
  std::string line;
  for (char c = next_char(); c != '\n'; c = next_char()) line.push_back(c);
  return line;
}

void Dialogue::pause(std::string_view prompt) { ask_key(prompt); }

void Dialogue::acknowledge() {
  console_.flush();
  char ignored = 0;
  next_char_or_end(ignored);
}

}  // namespace inkwick::shell
