/*
 * Checks that reading ahead hands on exactly the bytes of a file, in order, whether they are read
 * by a second thread, by the calling one, or by both in turn. Each test feeds a file held in
 * memory to the loop and gathers the pieces in a string to compare. Three settings steer the path
 * taken: how many bytes are read alone first, how much one read gives at most, and whether a
 * thread can be started. The last tests cover a failed read, the text version and a taker that
 * throws.
 */
#include "storage/read_ahead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <system_error>

#include "storage/whole_file_loader.h"

namespace inkwick::storage {
namespace {

/// Stored bytes handed out at most `most` at a time; past them, the end of
/// the file, or a failed read where `fails_at_end`.
class StoredFile final : public platform::InputFile {
 public:
  // A `most` of 0 would look like the end of the file at the first read.
  StoredFile(std::string bytes, std::size_t most, bool fails_at_end = false)
      : bytes_(std::move(bytes)), most_(most), fails_at_end_(fails_at_end) {}

  // Text mode changes nothing here, so a carriage return reaches the text tests as it stands.
  platform::ReadResult read(std::span<char> buffer) override { return read_stored(buffer); }
  platform::ReadResult read_stored(std::span<char> buffer) override {
    // Fails only once every byte has been handed out, so a test can tell lost bytes from a lost
    // error.
    if (next_ == bytes_.size() && fails_at_end_) return {0, std::make_error_code(std::errc::io_error)};
    // With 10 bytes left this gives 10, whatever the buffer holds; the next read gives 0 without
    // an error, which is the end.
    const std::size_t count = std::min({most_, buffer.size(), bytes_.size() - next_});
    std::copy_n(bytes_.data() + next_, count, buffer.data());
    next_ += count;
    return {count, {}};
  }

 private:
  std::string bytes_;
  std::size_t most_;
  bool fails_at_end_;
  // Needs no lock: the calling thread reads first, and once a reader thread is started only that
  // one reads.
  std::size_t next_ = 0;
};

/// A large ledger's stored bytes, its last line without its line end.
std::string large_ledger() {
  std::string bytes;
  // Over 3'000'000 bytes take 12 pieces of 256 KiB, so the ring of four buffers is gone round more
  // than once. The running number makes each line differ, so a piece lost, repeated or out of
  // order shows.
  for (int i = 0; bytes.size() < 3'000'000; ++i) {
    bytes += "01/02/26................Entry " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 40), '.') +
             "$12.50\r\n";
  }
  return bytes + "last";
}

/// A start that finds no thread to be had, as a process at its limit would.
std::thread no_thread(std::function<void()> /*work*/) {
  // The constructor of ReadAhead catches this and goes on without a reader.
  throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
}

// With 0 the reader is started before the first byte is read; with the largest size the count of
// bytes read alone never reaches the limit, and no reader is started.
constexpr std::size_t kNeverAlone = 0;
constexpr std::size_t kAlwaysAlone = std::numeric_limits<std::size_t>::max();

TEST(ReadingAhead, HandsOnEveryStoredByteInOrderInBoundedPieces) {
  for (const std::string& bytes : {std::string(), std::string("a\r\nb"), std::string("x\r"), large_ledger()}) {
    // The limit is looked at between reads: with 1, the whole first read is still done alone. With
    // 256 KiB and reads of 70'000, four reads are, as three give only 210'000 of 262'144 bytes.
    for (const std::size_t read_alone : {kNeverAlone, std::size_t{1}, kReadAloneAtFirst, kAlwaysAlone}) {
      // Reads that give less than asked, as a pipe may, among them.
      for (const std::size_t most : {std::size_t{70'000}, bytes.size() + 1}) {
        StoredFile file(bytes, most);
        std::string read;
        std::size_t largest = 0;
        const std::error_code error = for_each_stored_piece_reading_ahead(
            file,
            [&](std::span<char> piece) {
              read.append(piece.data(), piece.size());
              largest = std::max(largest, piece.size());
            },
            read_alone);
        EXPECT_FALSE(error);
        EXPECT_EQ(read, bytes) << bytes.size() << " bytes, " << read_alone << " read alone, reads of " << most;
        // This constant equals the size of one buffer, which is what bounds a piece when a read
        // could give the whole file.
        EXPECT_LE(largest, kReadAloneAtFirst);
      }
    }
  }
}

TEST(ReadingAhead, WithoutASecondThreadReadsEachPieceWhenAskedFor) {
  const std::string bytes = large_ledger();
  StoredFile file(bytes, bytes.size());
  std::string read;
  std::size_t pieces = 0;
  const std::error_code error = for_each_stored_piece_reading_ahead(
      file,
      [&](std::span<char> piece) {
        read.append(piece.data(), piece.size());
        ++pieces;
      },
      kNeverAlone, no_thread);
  EXPECT_FALSE(error);
  EXPECT_EQ(read, bytes);
  // Full buffers make 12 pieces of this file; a count this high shows that it was not read in one
  // go.
  EXPECT_GT(pieces, 10U);
}

TEST(ReadingAhead, AFailedReadIsNeverTakenForTheEndOfTheFile) {
  const std::string bytes = large_ledger();
  // In the middle case two reads of 70'000 are done alone before the rest is read ahead; in the
  // last one `start` is never called.
  for (const std::size_t read_alone : {kNeverAlone, std::size_t{100'000}, kAlwaysAlone}) {
    for (const bool thread : {true, false}) {
      StoredFile file(bytes, 70'000, /*fails_at_end=*/true);
      std::string read;
      const std::error_code error = for_each_stored_piece_reading_ahead(
          file, [&](std::span<char> piece) { read.append(piece.data(), piece.size()); }, read_alone, thread ? start_thread : no_thread);
      EXPECT_EQ(error, std::errc::io_error) << read_alone << (thread ? " with" : " without") << " a thread";
      // Every byte read before the failure is handed on.
      EXPECT_EQ(read, bytes);
    }
  }
}

TEST(ReadingAhead, TheTextReadAheadIsTheTextReadOnOneThread) {
  for (const std::string& bytes : {std::string(), std::string("a\nb"), std::string("x\r"), large_ledger()}) {
    StoredFile one_thread(bytes, 70'000);
    std::string expected;
    // The expected text comes from the loop on one thread, so both must agree on the line feed
    // added after "a\nb" and on adding none to an empty file.
    ASSERT_FALSE(for_each_piece(one_thread, [&](std::string_view piece) { expected.append(piece); }));
    StoredFile ahead(bytes, 70'000);
    std::string read;
    EXPECT_FALSE(for_each_piece_reading_ahead(ahead, [&](std::string_view piece) { read.append(piece); }));
    EXPECT_EQ(read, expected) << bytes.size() << " bytes";
  }
}

TEST(ReadingAhead, StopsReadingWhenTheTakerGivesUp) {
  std::string bytes;
  while (bytes.size() < 5'000'000) bytes += "an entry line of a large ledger\r\n";
  StoredFile file(bytes, bytes.size());
  std::size_t taken = 0;
  // The exception leaves through the destructor of ReadAhead, which must wake a sleeping reader
  // and join it; otherwise this test would hang.
  EXPECT_THROW(for_each_stored_piece_reading_ahead(file,
                                                   [&](std::span<char> piece) {
                                                     taken += piece.size();
                                                     // Thrown at the eighth piece, 2'097'152 bytes in,
                                                     // when the reader has long been started: only the
                                                     // first piece is read alone.
                                                     if (taken > 2'000'000) throw std::runtime_error("the pipe has gone");
                                                   }),
               std::runtime_error);
  EXPECT_LT(taken, bytes.size());
}

}  // namespace
}  // namespace inkwick::storage
