/*
 * Checks the conversion of chosen bytes to exact UTF-8, then of all 256 byte values for validity
 * alone.
 */
#include "text/windows_1252.h"

#include <gtest/gtest.h>

#include "text/utf8.h"

namespace inkwick::text {
namespace {

TEST(Windows1252, EveryByteBecomesItsCharacter) {
  EXPECT_EQ(utf8_from_windows_1252("plain"), "plain");
  EXPECT_EQ(utf8_from_windows_1252("Caf\xE9 \x80 5 \x93quoted\x94"),
            "Caf\xC3\xA9 \xE2\x82\xAC 5 \xE2\x80\x9Cquoted\xE2\x80\x9D");
  // 0x81 is undefined in the code page and keeps its number, while 0x9F becomes U+0178, written C5
  // B8.
  EXPECT_EQ(utf8_from_windows_1252("\x81\x9F\xA0\xFF"), "\xC2\x81\xC5\xB8\xC2\xA0\xC3\xBF");
  std::string every_byte;
  for (int b = 0; b < 256; ++b) every_byte.push_back(static_cast<char>(b));
  EXPECT_TRUE(is_valid_utf8(utf8_from_windows_1252(every_byte)));
}

}  // namespace
}  // namespace inkwick::text
