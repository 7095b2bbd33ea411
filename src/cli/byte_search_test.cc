#include "cli/byte_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace inkwick::cli {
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

TEST(ByteSearch, IsPlainTextFindsEveryByteThatIsNot) {
  for (const char byte : kSpecialBytes) {
    for (const std::string& text : texts_with(byte)) {
      bool plain = true;
      for (const char c : text) plain = plain && plainly_plain(c);
      EXPECT_EQ(is_plain_text(text), plain) << text << " " << static_cast<int>(byte);
    }
  }
}

TEST(ByteSearch, PlainSpanStopsAtTheFirstOfTwoBytes) {
  for (const char byte : kSpecialBytes) {
    for (std::string text : texts_with(byte)) {
      // A second stop further on, so that the first must be the one found.
      text += "$x\"\n";
      for (const std::size_t from : {0U, 1U, 5U, 24U}) {
        if (from >= text.size()) continue;
        const PlainSpan span = plain_span_to_either(text, from, '$', '\n');
        const std::size_t end = text.find_first_of("$\n", from);
        EXPECT_EQ(span.end, end) << text << " from " << from;
        bool plain = true;
        for (std::size_t i = from; i < end; ++i) plain = plain && plainly_plain(text[i]);
        EXPECT_EQ(span.plain, plain) << text << " from " << from;
        EXPECT_EQ(find_either(text, from, '$', '\n'), end) << text << " from " << from;
      }
    }
  }
  EXPECT_EQ(plain_span_to_either("no stop here", 0, '$', '\n').end, std::string_view::npos);
  EXPECT_EQ(find_either("no stop here", 3, '$', '\n'), std::string_view::npos);
}

TEST(ByteSearch, CountsTheDotsAtTheEndOfAPartOfALine) {
  for (const char byte : {'x', '$', '\xC3'}) {
    for (const std::string& text : texts_with(byte)) {
      // Dots up to each end within each part, counted only inside the part.
      const std::string line = std::string(30, '.') + text + std::string(60, '.');
      for (std::size_t from = 0; from <= line.size(); from += 7) {
        for (std::size_t end = from; end <= line.size(); end += 5) {
          std::size_t dots = 0;
          while (end - dots > from && line[end - dots - 1] == '.') ++dots;
          EXPECT_EQ(count_at_end(line, from, end, '.'), dots) << line << " " << from << ".." << end;
          EXPECT_EQ(count_at_end(std::string_view(line).substr(from, end - from), '.'), dots);
        }
      }
    }
  }
}

TEST(ByteSearch, CountsTheDigitsFromAPlace) {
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

}  // namespace
}  // namespace inkwick::cli
