#include "text/case_folding.h"

#include <gtest/gtest.h>

#include <string>

namespace inkwick::text {
namespace {

TEST(CaseFolding, LettersOfEveryAlphabetMatchTheirOtherCase) {
  const struct {
    const char* a;
    const char* b;
  } kSame[] = {
      {"Trip", "tRIP"},
      {"CAF\xC3\x89", "caf\xC3\xA9"},                                  // CAFÉ, café
      {"\xC3\x85LESUND", "\xC3\xA5lesund"},                            // Ålesund
      {"\xC5\x81\xC3\x93""D\xC5\xB9", "\xC5\x82\xC3\xB3""d\xC5\xBA"},  // ŁÓDŹ, łódź
      {"\xCE\x91\xCE\x98\xCE\x89\xCE\x9D\xCE\x91", "\xCE\xB1\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1"},  // ΑΘΉΝΑ, αθήνα
      {"\xCE\xA3\xCE\xA3", "\xCF\x83\xCF\x82"},                        // ΣΣ, σς
      {"\xD0\x9C\xD0\x9E\xD0\xA1\xD0\x9A\xD0\x92\xD0\x90", "\xD0\xBC\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0"},  // МОСКВА
      {"\xD0\x81\xD0\x96", "\xD1\x91\xD0\xB6"},                        // ЁЖ, ёж
      {"\xC3\x9F", "\xE1\xBA\x9E"},                                    // ß, ẞ
      {"\xEF\xBC\xA1", "\xEF\xBD\x81"},                                // Ａ, ａ
      {"\xC5\xB8", "\xC3\xBF"},                                        // Ÿ, ÿ
  };
  for (const auto& c : kSame) EXPECT_EQ(folded_case(c.a), folded_case(c.b)) << c.a << " " << c.b;

  const struct {
    const char* a;
    const char* b;
  } kDifferent[] = {
      {"Trip", "Trips"},
      {"\xC3\x97", "\xC3\xB7"},      // × and ÷ are no letters of one another
      {"caf\xC3\xA9", "cafe"},       // an accent is no case
      {"Caf\xC9", "caf\xE9"},        // bytes of a single-byte code page stay as they are
      {"\xE6\x97\xA5", "\xE6\x97\xA6"},
  };
  for (const auto& c : kDifferent) EXPECT_NE(folded_case(c.a), folded_case(c.b)) << c.a << " " << c.b;
}

TEST(CaseFolding, KeepsBytesThatAreNoUtf8AndEveryOtherCharacter) {
  EXPECT_EQ(folded_case("Caf\xC9 \xF0\x9F\x98\x80 \xE2\x82\xAC 12"), "caf\xC9 \xF0\x9F\x98\x80 \xE2\x82\xAC 12");
  EXPECT_EQ(folded_case("\xED\xA0\x80X"), "\xED\xA0\x80x");
}

}  // namespace
}  // namespace inkwick::text
