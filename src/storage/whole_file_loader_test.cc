#include "storage/whole_file_loader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <system_error>
#include <string>

#include "support/temp_drives.h"

namespace inkwick::storage {
namespace {

class WholeFileLoader : public testing::TempDrivesTest {
 protected:
  /// Stores `bytes` as a file and opens it for reading.
  std::unique_ptr<platform::InputFile> stored(std::string_view bytes) {
    write_file(on_c("file.txt"), bytes);
    return files_->open_for_reading("C:\\file.txt").file;
  }
};

TEST_F(WholeFileLoader, EveryLineEndsInALineFeed) {
  struct Case {
    std::string bytes;
    std::string text;
  };
  for (const Case& c : {Case{"", ""}, Case{"\r\n", "\n"}, Case{"a\r\nb\r\n", "a\nb\n"},
                        Case{"a\r\nb", "a\nb\n"}, Case{"a", "a\n"}, Case{"a\nb\n", "a\nb\n"},
                        Case{"\r\n\r\n", "\n\n"}, Case{"x\r", "x\r\n"}}) {
    const auto file = stored(c.bytes);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(load_whole_file(*file), c.text) << c.bytes;
  }
}

TEST_F(WholeFileLoader, LongLinesLoadWholeAndNeverHideTheLinesAfterThem) {
  const std::string long_line(100000, 'L');
  const auto file = stored("short\r\n" + long_line + "\r\nafter\r\n");
  EXPECT_EQ(load_whole_file(*file), "short\n" + long_line + "\nafter\n");
}

TEST_F(WholeFileLoader, ALargeFileIsHandedOnInBoundedPieces) {
  std::string bytes;
  std::string text;
  for (int i = 0; bytes.size() < 3'000'000; ++i) {
    const std::string line = "line " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 90), '.');
    bytes += line + "\r\n";
    text += line + "\n";
  }
  // Ends without a line end: the loader adds it.
  bytes += "last";
  text += "last\n";

  const auto file = stored(bytes);
  std::string loaded;
  std::size_t pieces = 0;
  std::size_t largest = 0;
  for_each_piece(*file, [&](std::string_view piece) {
    loaded.append(piece);
    ++pieces;
    largest = std::max(largest, piece.size());
  });
  EXPECT_EQ(loaded, text);
  // Never the whole text at once, nor any large part of it.
  EXPECT_GT(pieces, 10U);
  EXPECT_LT(largest, bytes.size() / 10);
}

TEST_F(WholeFileLoader, ALineEndSplitBetweenTwoReadsIsStillOneLineEnd) {
  // "\r\n\r" over and over: wherever a read ends, a '\r' stands at its end
  // somewhere, and the next read starts with the '\n' that makes it a line end.
  std::string bytes;
  for (int i = 0; bytes.size() < 3'000'000; ++i) bytes += std::string(static_cast<std::size_t>(i % 7), 'x') + "\r\n\r";
  std::string expected;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    expected.push_back(bytes[i]);
  }
  expected.push_back('\n');  // the last line, a lone '\r', gets its line end
  const auto file = stored(bytes);
  std::string loaded;
  for_each_piece(*file, [&](std::string_view piece) { loaded.append(piece); });
  EXPECT_EQ(loaded, expected);
}

/// A file whose reads give `text` a piece at a time and then fail, as a disk
/// that cannot read a sector would.
class FailingFile final : public platform::InputFile {
 public:
  FailingFile(std::string text, std::size_t piece) : text_(std::move(text)), piece_(piece) {}
  platform::ReadResult read(std::span<char> buffer) override { return read_stored(buffer); }
  platform::ReadResult read_stored(std::span<char> buffer) override {
    if (next_ == text_.size()) return {0, std::make_error_code(std::errc::io_error)};
    const std::size_t count = std::min({piece_, buffer.size(), text_.size() - next_});
    std::copy_n(text_.data() + next_, count, buffer.data());
    next_ += count;
    return {count, {}};
  }

 private:
  std::string text_;
  std::size_t piece_;
  std::size_t next_ = 0;
};

TEST(WholeFileLoaderErrors, AFailedReadIsNeverTakenForTheEndOfTheFile) {
  std::string text;
  while (text.size() < 2'000'000) text += "an entry line\n";
  text += "cut off in the mid";
  FailingFile failing(text, 70'000);
  std::string loaded;
  const std::error_code failed = for_each_piece(failing, [&](std::string_view piece) { loaded.append(piece); });
  EXPECT_EQ(failed, std::errc::io_error);
  // What was read is handed on, and no line end the file does not hold.
  EXPECT_EQ(loaded, text);
  FailingFile file("", 1);
  std::error_code error;
  EXPECT_EQ(load_whole_file(file, &error), "");
  EXPECT_EQ(error, std::errc::io_error);
}

}  // namespace
}  // namespace inkwick::storage
