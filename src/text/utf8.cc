#include "text/utf8.h"

#include "text/byte_scan.h"

namespace inkwick::text {
namespace {

unsigned byte_value(char c) { return static_cast<unsigned char>(c); }

bool is_continuation(unsigned b) { return b >= 0x80 && b <= 0xBF; }

/// Whether `character`, a whole character as first_character_length gives
/// it, is a byte that is no part of valid UTF-8.
bool is_invalid_byte(std::string_view character) {
  return character.size() == 1 && byte_value(character.front()) >= 0x80;
}

}  // namespace

std::size_t expected_length(char lead) {
  const unsigned b = byte_value(lead);
  if (b >= 0xC2 && b <= 0xDF) return 2;
  if (b >= 0xE0 && b <= 0xEF) return 3;
  if (b >= 0xF0 && b <= 0xF4) return 4;
  return 1;  // ASCII, a stray continuation byte, or C0, C1, F5 to FF
}

bool continues(char lead, std::size_t index, char byte) {
  const unsigned l = byte_value(lead);
  const unsigned b = byte_value(byte);
  if (index != 1) return is_continuation(b);
  // The second byte also rules out overlong forms (E0, F0), the UTF-16
  // surrogates (ED) and values past U+10FFFF (F4).
  switch (l) {
    case 0xE0: return b >= 0xA0 && b <= 0xBF;
    case 0xED: return b >= 0x80 && b <= 0x9F;
    case 0xF0: return b >= 0x90 && b <= 0xBF;
    case 0xF4: return b >= 0x80 && b <= 0x8F;
    default: return is_continuation(b);
  }
}

std::size_t first_character_length(std::string_view text) {
  if (text.empty()) return 0;
  const std::size_t length = expected_length(text.front());
  if (length > text.size()) return 1;
  for (std::size_t i = 1; i < length; ++i) {
    if (!continues(text.front(), i, text[i])) return 1;
  }
  return length;
}

std::size_t character_count(std::string_view text) {
  std::size_t count = 0;
  while (!text.empty()) {
    text.remove_prefix(first_character_length(text));
    ++count;
  }
  return count;
}

std::string_view truncate_to_characters(std::string_view text, std::size_t count) {
  std::size_t end = 0;
  for (std::size_t taken = 0; taken < count && end < text.size(); ++taken) {
    end += first_character_length(text.substr(end));
  }
  return text.substr(0, end);
}

bool is_valid_utf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (byte_value(text[i]) < 0x80) {
      ++i;
      continue;
    }
    const std::size_t length = first_character_length(text.substr(i));
    if (length == 1) return false;
    i += length;
  }
  return true;
}

std::string_view as_valid_utf8(std::string_view text, std::string& buffer) {
  if (!holds_non_ascii(text) || is_valid_utf8(text)) return text;
  buffer.clear();
  while (!text.empty()) {
    const std::string_view character = text.substr(0, first_character_length(text));
    buffer.append(is_invalid_byte(character) ? kReplacementCharacter : character);
    text.remove_prefix(character.size());
  }
  return buffer;
}

}  // namespace inkwick::text
