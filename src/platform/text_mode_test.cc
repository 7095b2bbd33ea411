#include "platform/text_mode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>

namespace inkwick::platform {
namespace {

/// Stored bytes handed out at most `piece_size` at a time, as a disk or a pipe
/// may deliver them.
class PieceByPieceFile final : public TextModeInputFile {
 public:
  PieceByPieceFile(std::string stored, std::size_t piece_size) : stored_(std::move(stored)), piece_size_(piece_size) {}

  ReadResult read_stored(std::span<char> buffer) override {
    const std::size_t count = std::min({piece_size_, buffer.size(), stored_.size() - next_});
    std::copy_n(stored_.data() + next_, count, buffer.data());
    next_ += count;
    return {count, {}};
  }

 private:
  std::string stored_;
  std::size_t piece_size_;
  std::size_t next_ = 0;
};

std::string read_all(InputFile& file, std::size_t buffer_size) {
  std::string text;
  std::string buffer(buffer_size, '\0');
  for (std::size_t got = 0; (got = file.read(buffer).size) > 0;) text.append(buffer, 0, got);
  return text;
}

TEST(ScreenLineEnds, EveryLineFeedGetsOneCarriageReturnWhereverTheTextIsSplit) {
  const struct {
    std::string text;
    std::string shown;
  } kCases[] = {
      {"", ""},
      {"a\nb\n", "a\r\nb\r\n"},
      {"date,amount\r\n1,2\r\n", "date,amount\r\n1,2\r\n"},  // an export's own line ends
      {"\n\n", "\r\n\r\n"},
      {"a\rb\n", "a\rb\r\n"},  // a '\r' apart from a line end changes nothing
      {"\r\r\n", "\r\r\n"},
      {"Кофе\n", "Кофе\r\n"},
  };
  for (const auto& c : kCases) {
    // Whole, and split at every point, the carriage return carried over.
    for (std::size_t split = 0; split <= c.text.size(); ++split) {
      bool after_carriage_return = false;
      std::string shown = with_screen_line_ends(std::string_view(c.text).substr(0, split), after_carriage_return);
      shown += with_screen_line_ends(std::string_view(c.text).substr(split), after_carriage_return);
      EXPECT_EQ(shown, c.shown) << c.text << " split at " << split;
    }
  }
}

TEST(TextModeInputFile, ReadsCarriageReturnLineFeedAsLineFeedWhereverThePiecesSplit) {
  struct Case {
    std::string stored;
    std::string text;
  };
  const Case cases[] = {
      {"", ""},
      {"a\r\nb\r\n", "a\nb\n"},
      {"a\nb", "a\nb"},                       // bare line feeds stay
      {"a\rb\r", "a\rb\r"},                   // lone carriage returns are text, also at the end
      {"\r", "\r"},
      {"\r\r\n\r", "\r\n\r"},                 // only the one right before '\n' goes
      {"\r\r\r\n\n", "\r\r\n\n"},
      {"x\r\ny\r\r\nz\rq\r\n", "x\ny\r\nz\rq\n"},
  };
  for (const Case& c : cases) {
    for (std::size_t piece_size = 1; piece_size <= c.stored.size() + 1; ++piece_size) {
      for (std::size_t buffer = 1; buffer <= c.stored.size() + 2; ++buffer) {
        PieceByPieceFile file(c.stored, piece_size);
        EXPECT_EQ(read_all(file, buffer), c.text) << "piece_size " << piece_size << ", buffer " << buffer;
      }
    }
  }
}

TEST(TextModeInputFile, LargeTextWithLineEndsAcrossPieceBoundaries) {
  std::string stored;
  std::string text;
  for (int i = 0; i < 5000; ++i) {
    const std::string line = std::string(static_cast<std::size_t>(i % 97), 'a' + static_cast<char>(i % 26)) +
                             (i % 13 == 0 ? "\r" : "");
    stored += line + "\r\n";
    text += line + "\n";
  }
  for (std::size_t piece_size : {7U, 4096U, 65536U}) {
    PieceByPieceFile file(stored, piece_size);
    EXPECT_EQ(read_all(file, 65536), text) << piece_size;
  }
}

/// Text mode spelled out plainly, byte by byte.
std::string plainly_dropped(const std::string& stored) {
  std::string text;
  for (std::size_t i = 0; i < stored.size(); ++i) {
    if (stored[i] == '\r' && i + 1 < stored.size() && stored[i + 1] == '\n') continue;
    text.push_back(stored[i]);
  }
  return text;
}

TEST(TextModeDropping, AgreesWithThePlainRuleOnRandomTextsOfEveryLineLength) {
  // Long texts with lines of every typical length, short lines, runs of
  // carriage returns and lone ones: the fast paths and the careful ones.
  std::mt19937 random(65536);
  for (int round = 0; round < 300; ++round) {
    const std::size_t spread = 1 + static_cast<std::size_t>(round % 150);
    std::uniform_int_distribution<std::size_t> pick(0, spread + 1);
    std::string stored(static_cast<std::size_t>(random() % 6000), 'x');
    for (char& c : stored) {
      const std::size_t p = pick(random);
      c = p == 0 ? '\r' : p == 1 ? '\n' : static_cast<char>('a' + p % 26);
    }
    if (round % 3 == 0) stored = to_stored_text(stored);  // mostly "\r\n" pairs
    std::string bytes = stored;
    const std::size_t kept = drop_carriage_returns_before_line_feeds(bytes);
    ASSERT_EQ(bytes.substr(0, kept), plainly_dropped(stored)) << "round " << round;
  }
}

TEST(TextModePieces, TurnStoredPiecesIntoTheTextOfTheWholeWhereverThePiecesEnd) {
  // Runs of carriage returns and line feeds, so that pieces end on every
  // kind of byte: a '\r' before a '\n', a lone one, one at the very end.
  std::mt19937 random(256);
  std::uniform_int_distribution<int> pick(0, 3);
  for (int round = 0; round < 300; ++round) {
    std::string stored(static_cast<std::size_t>(random() % 400), 'x');
    for (char& c : stored) c = "\r\nab"[pick(random)];
    std::uniform_int_distribution<std::size_t> piece_size(1, 1 + static_cast<std::size_t>(round % 40));
    std::string bytes = stored;
    TextModePieces pieces;
    std::string text;
    for (std::size_t at = 0; at < bytes.size();) {
      const std::size_t size = std::min(piece_size(random), bytes.size() - at);
      std::string_view held_before;
      const std::string_view piece = pieces.text_of(std::span<char>(bytes).subspan(at, size), held_before);
      text.append(held_before).append(piece);
      at += size;
    }
    text.append(pieces.end());
    ASSERT_EQ(text, plainly_dropped(stored)) << "round " << round;
  }
}

TEST(TextModeStoring, EveryLineFeedIsStoredAsCarriageReturnLineFeed) {
  EXPECT_EQ(to_stored_text(""), "");
  EXPECT_EQ(to_stored_text("a\n\nb"), "a\r\n\r\nb");
  EXPECT_EQ(to_stored_text("\n"), "\r\n");
}

}  // namespace
}  // namespace inkwick::platform
