/*
 * Each byte is mapped to one code point, through the table for 0x80 to 0x9F and unchanged
 * elsewhere, and appended as one to three bytes of UTF-8.
 */
#include "text/windows_1252.h"

#include <array>
#include <cstdint>

namespace inkwick::text {
namespace {

/// The characters of the bytes 0x80 to 0x9F; the rest of the code page is
/// Latin-1, the byte's own number.
constexpr std::array<std::uint16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Has no four-byte form, so `code` must stay below 0x10000, which the table's 16-bit entries
// ensure.
void append_utf8(std::string& out, unsigned code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    // 0x20AC, from byte 0x80, becomes E2 82 AC.
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

}  // namespace

std::string utf8_from_windows_1252(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (const char c : text) {
    // Where char is signed, 0xE9 converted directly would become a huge number, miss the table's
    // range and be written as three wrong bytes.
    const unsigned byte = static_cast<unsigned char>(c);
    if (byte >= 0x80 && byte < 0xA0) {
      append_utf8(out, kHighControls[byte - 0x80]);
    } else {
      append_utf8(out, byte);
    }
  }
  return out;
}

}  // namespace inkwick::text
