#include "cli/json_text.h"

#include <gtest/gtest.h>

#include <string>

namespace inkwick::cli {
namespace {

std::string json(std::string_view text) {
  std::string out;
  append_json_string(out, text);
  return out;
}

TEST(JsonText, EveryByteMakesAValidJsonString) {
  const struct {
    std::string text;
    std::string json;
  } kCases[] = {
      {"", "\"\""},
      {"Lunch, \"good\"", "\"Lunch, \\\"good\\\"\""},
      {"C:\\Ledgers\\Trip.txt", "\"C:\\\\Ledgers\\\\Trip.txt\""},
      {"a\tb\nc\rd\be\ff", "\"a\\tb\\nc\\rd\\be\\ff\""},
      {std::string("\0\x01\x1b[D\x1f\x7f", 7), "\"\\u0000\\u0001\\u001b[D\\u001f\\u007f\""},
      {"Caf\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x98\x80", "\"Caf\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x98\x80\""},
      // Bytes of a single-byte code page, stray and cut-short sequences,
      // overlong forms and surrogates are no UTF-8: each is U+FFFD.
      {"Caf\xE9", "\"Caf\xEF\xBF\xBD\""},
      {"\x80" "a\xE6\x97", "\"\xEF\xBF\xBD" "a\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"\xE2\x80\xA8\xE2\x80\xA9", "\"\\u2028\\u2029\""},
  };
  for (const auto& c : kCases) EXPECT_EQ(json(c.text), c.json) << c.text;
}

}  // namespace
}  // namespace inkwick::cli
