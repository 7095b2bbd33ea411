#include "text/byte_scan.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

namespace inkwick::text {
namespace {

// The block searches against plain loops, for texts of every length up to
// past three blocks, with the byte looked for at every place: each block
// size, each overlapping last block and each tail is taken somewhere.

bool plainly_plain(char c) {
  return static_cast<unsigned char>(c) < 0x80 && c != '"' && c != ',' && c != '\\' && c != '\r' && c != '\n';
}

/// Texts of plain filler ("Lunch with friends...") with `byte` put at each
/// place in turn, and without it, for every length from 0 to 70.
std::vector<std::string> texts_with(char byte) {
  const std::string filler = "Lunch with friends.......................................................";
  std::vector<std::string> texts;
  for (std::size_t size = 0; size <= 70; ++size) {
    const std::string plain = filler.substr(0, size);
    texts.push_back(plain);
    for (std::size_t at = 0; at < size; ++at) {
      std::string text = plain;
      text[at] = byte;
      texts.push_back(text);
    }
  }
  return texts;
}

const char kSpecialBytes[] = {'"', ',', '\\', '\r', '\n', '$', '\x80', '\xC3', '\xFF', '\t', '.', '0', '9', '/', ':'};

TEST(ByteScan, IsPlainTextFindsEveryByteThatIsNot) {
  for (const char byte : kSpecialBytes) {
    for (const std::string& text : texts_with(byte)) {
      bool plain = true;
      for (const char c : text) plain = plain && plainly_plain(c);
      EXPECT_EQ(is_plain_text(text), plain) << text << " " << static_cast<int>(byte);
    }
  }
}

TEST(ByteScan, ScanColumnStopsAtTheFirstOfTwoBytesWithin48) {
  for (const char byte : kSpecialBytes) {
    for (std::string text : texts_with(byte)) {
      // A second stop further on, so that the first must be the one found.
      text += "$x\"\n";
      for (const std::size_t from : {0U, 1U, 5U, 24U}) {
        if (from > text.size()) continue;
        const std::optional<ColumnScan> scan = scan_column(text, from, '$', '\n');
        const std::size_t end = text.find_first_of("$\n", from);
        if (from + 48 > text.size() || end - from >= 48) {
          EXPECT_FALSE(scan.has_value()) << text << " from " << from;
          continue;
        }
        ASSERT_TRUE(scan.has_value()) << text << " from " << from;
        EXPECT_EQ(scan->end, end - from) << text << " from " << from;
        bool plain = true;
        for (std::size_t i = from; i < end; ++i) plain = plain && plainly_plain(text[i]);
        EXPECT_EQ(scan->plain, plain) << text << " from " << from;
        std::size_t dots = 0;
        while (end - dots > from && text[end - dots - 1] == '.') ++dots;
        EXPECT_EQ(scan->dots, dots) << text << " from " << from;
      }
    }
  }
}

TEST(ByteScan, CountsTheDotsAtTheEnd) {
  for (const char byte : {'x', '$', '\xC3'}) {
    for (const std::string& text : texts_with(byte)) {
      for (std::size_t dots_after = 0; dots_after <= 50; dots_after += 7) {
        const std::string line = text + std::string(dots_after, '.');
        std::size_t dots = 0;
        while (dots < line.size() && line[line.size() - dots - 1] == '.') ++dots;
        EXPECT_EQ(count_at_end(line, '.'), dots) << line;
      }
    }
  }
}

TEST(ByteScan, CountsTheDigitsFromAPlace) {
  for (const char byte : {'.', '/', ':', '\xB0', '\n'}) {
    for (std::string text : texts_with(byte)) {
      for (char& c : text) {
        if (c != byte) c = static_cast<char>('0' + (&c - text.data()) % 10);
      }
      for (const std::size_t from : {0U, 3U, 17U}) {
        if (from > text.size()) continue;
        std::size_t digits = 0;
        while (from + digits < text.size() && text[from + digits] >= '0' && text[from + digits] <= '9') ++digits;
        EXPECT_EQ(count_digits(text, from), digits) << text << " from " << from;
      }
    }
  }
}

TEST(ByteScan, MarksEachOfSixtyFourBytesAsALoopWould) {
  // Random blocks over an alphabet of the bytes the searches tell apart, each
  // block looked at from every place of a longer text.
  const std::string alphabet = {'$', '\r', '\n', '.', '0', '9', '/', ':', 'N', 'a', '\x7F', '\x80', '\xFF', '\0', '"'};
  std::mt19937 random(64);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  for (int round = 0; round < 200; ++round) {
    std::string text(80, ' ');
    for (char& c : text) c = alphabet[pick(random)];
    for (std::size_t from = 0; from + 64 <= text.size(); ++from) {
      for (const char wanted : {'$', '\r', '\x80', '\0'}) {
        std::uint64_t expected = 0;
        for (std::size_t i = 0; i < 64; ++i) expected |= std::uint64_t{text[from + i] == wanted} << i;
        ASSERT_EQ(bytes_in_64(text.data() + from, wanted), expected) << "round " << round << " from " << from;
      }
      const std::uint64_t digits = marks_in_64(text.data() + from, [](Bytes16 bytes) { return bytes.digits(); });
      const std::uint64_t not_ascii = marks_in_64(text.data() + from, [](Bytes16 bytes) { return bytes.not_ascii(); });
      for (std::size_t i = 0; i < 64; ++i) {
        const char c = text[from + i];
        ASSERT_EQ((digits >> i & 1) != 0, c >= '0' && c <= '9') << "round " << round << " at " << from + i;
        ASSERT_EQ((not_ascii >> i & 1) != 0, static_cast<unsigned char>(c) >= 0x80) << "round " << round;
      }
    }
  }
}

TEST(ByteScan, ReadsEightDigitsAtOnce) {
  if (!kFirstByteLowest) GTEST_SKIP() << "digits are read first byte lowest";
  for (const std::string text : {"00000000", "12345678", "99999999", "00000001", "90000000"}) {
    ASSERT_TRUE(holds_eight_digits(load8(text.data()))) << text;
    EXPECT_EQ(eight_digits_value(load8(text.data())), std::stoul(text)) << text;
  }
  // Any byte that is no digit, at any place.
  for (const char other : {'/', ':', '.', ' ', '\0', '\x80', '\xB0', 'a', '\xFF'}) {
    for (std::size_t at = 0; at < 8; ++at) {
      std::string text = "12345678";
      text[at] = other;
      EXPECT_FALSE(holds_eight_digits(load8(text.data()))) << text;
    }
  }
}

}  // namespace
}  // namespace inkwick::text
