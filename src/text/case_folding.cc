#include "text/case_folding.h"

#include "text/utf8.h"

namespace inkwick::text {
namespace {

/// The value of a valid UTF-8 sequence of `length` bytes.
char32_t code_point(std::string_view sequence) {
  const auto byte = [&sequence](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(sequence[i])); };
  switch (sequence.size()) {
    case 1:
      return byte(0);
    case 2:
      return ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
    case 3:
      return ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    default:
      return ((byte(0) & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) | (byte(3) & 0x3F);
  }
}

void append_utf8(std::string& out, char32_t c) {
  const auto put = [&out](char32_t bits) { out.push_back(static_cast<char>(bits)); };
  if (c < 0x80) {
    put(c);
  } else if (c < 0x800) {
    put(0xC0 | (c >> 6));
    put(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    put(0xE0 | (c >> 12));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  } else {
    put(0xF0 | (c >> 18));
    put(0x80 | ((c >> 12) & 0x3F));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  }
}

bool within(char32_t c, char32_t first, char32_t last) { return c >= first && c <= last; }

/// In the ranges where capitals and small letters alternate, the capital
/// stands at the even (or, where `odd`, the odd) place.
char32_t pair_folded(char32_t c, bool odd) { return (c % 2 == 1) == odd ? c + 1 : c; }

/// The simple case folding of one character, for the alphabets named in the
/// header; any other character is its own folding.
char32_t folded(char32_t c) {
  if (c < 0x80) return within(c, 'A', 'Z') ? c + 0x20 : c;
  if (c == 0xB5) return 0x3BC;  // micro sign: Greek mu
  if (within(c, 0xC0, 0xDE)) return c == 0xD7 ? c : c + 0x20;
  if (within(c, 0x100, 0x12F) || within(c, 0x132, 0x137) || within(c, 0x14A, 0x177)) return pair_folded(c, false);
  if (within(c, 0x139, 0x148) || within(c, 0x179, 0x17E)) return pair_folded(c, true);
  if (c == 0x178) return 0xFF;
  if (c == 0x17F) return 's';
  if (within(c, 0x1CD, 0x1DC)) return pair_folded(c, true);
  if (within(c, 0x1DE, 0x1EF) || within(c, 0x1F8, 0x21F) || within(c, 0x222, 0x233)) return pair_folded(c, false);
  // Greek.
  if (c == 0x386) return 0x3AC;
  if (within(c, 0x388, 0x38A)) return c + 0x25;
  if (c == 0x38C) return 0x3CC;
  if (within(c, 0x38E, 0x38F)) return c + 0x3F;
  if (within(c, 0x391, 0x3AB)) return c == 0x3A2 ? c : c + 0x20;
  if (c == 0x3C2) return 0x3C3;  // final sigma
  if (within(c, 0x3D8, 0x3EF)) return pair_folded(c, false);
  // Cyrillic.
  if (within(c, 0x400, 0x40F)) return c + 0x50;
  if (within(c, 0x410, 0x42F)) return c + 0x20;
  if (within(c, 0x460, 0x481) || within(c, 0x48A, 0x4BF) || within(c, 0x4D0, 0x52F)) return pair_folded(c, false);
  if (c == 0x4C0) return 0x4CF;
  if (within(c, 0x4C1, 0x4CE)) return pair_folded(c, true);
  // Armenian and Georgian.
  if (within(c, 0x531, 0x556)) return c + 0x30;
  if (within(c, 0x10A0, 0x10C5)) return c + 0x1C60;
  // Latin Extended Additional, with the capital sharp s.
  if (c == 0x1E9E) return 0xDF;
  if (within(c, 0x1E00, 0x1E95) || within(c, 0x1EA0, 0x1EFF)) return pair_folded(c, false);
  // Full-width Latin capitals.
  if (within(c, 0xFF21, 0xFF3A)) return c + 0x20;
  return c;
}

}  // namespace

std::string folded_case(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const std::size_t length = first_character_length(text);
    const std::string_view character = text.substr(0, length);
    const bool valid = length > 1 || static_cast<unsigned char>(character.front()) < 0x80;
    if (valid) {
      append_utf8(out, folded(code_point(character)));
    } else {
      out.append(character);
    }
    text.remove_prefix(length);
  }
  return out;
}

}  // namespace inkwick::text
