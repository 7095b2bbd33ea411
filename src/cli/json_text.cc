/*
 * Escapes text for JSON one character at a time, so that multi-byte characters are either copied
 * whole or replaced. A field is two such strings with a colon between them; commas and braces are
 * left to the caller.
 */
#include "cli/json_text.h"

#include "text/utf8.h"

namespace inkwick::cli {
namespace {

constexpr std::string_view kLineSeparator = "\xE2\x80\xA8";
constexpr std::string_view kParagraphSeparator = "\xE2\x80\xA9";

void append_escaped_byte(std::string& out, unsigned char byte) {
  switch (byte) {
    case '"': out.append("\\\""); return;
    case '\\': out.append("\\\\"); return;
    case '\b': out.append("\\b"); return;
    case '\f': out.append("\\f"); return;
    case '\n': out.append("\\n"); return;
    case '\r': out.append("\\r"); return;
    case '\t': out.append("\\t"); return;
    default: break;
  }
  constexpr std::string_view kHex = "0123456789abcdef";
  out.append("\\u00");
  out.push_back(kHex[byte >> 4]);
  out.push_back(kHex[byte & 0xF]);
}

bool needs_escape(unsigned char byte) { return byte < 0x20 || byte == 0x7F || byte == '"' || byte == '\\'; }

}  // namespace

void append_json_string(std::string& out, std::string_view text) {
  out.push_back('"');
  while (!text.empty()) {
    const std::size_t length = text::first_character_length(text);
    const std::string_view character = text.substr(0, length);
    const auto lead = static_cast<unsigned char>(character.front());
    // A lone byte of 0x80 or more belongs to no valid sequence. A cut-short E6 97 therefore gives
    // two replacement characters, one for each byte.
    if (length == 1 && lead >= 0x80) {
      out.append(text::kReplacementCharacter);
    } else if (length == 1 && needs_escape(lead)) {
      append_escaped_byte(out, lead);
    } else if (character == kLineSeparator) {
      // JSON allows this character raw, but older JavaScript ends a line at it.
      out.append("\\u2028");
    } else if (character == kParagraphSeparator) {
      out.append("\\u2029");
    } else {
      out.append(character);
    }
    text.remove_prefix(length);
  }
  out.push_back('"');
}

void append_json_field(std::string& out, std::string_view name, std::string_view value) {
  append_json_string(out, name);
  out.push_back(':');
  append_json_string(out, value);
}

}  // namespace inkwick::cli
