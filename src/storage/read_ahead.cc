#include "storage/read_ahead.h"

#include <array>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <utility>

#include "platform/page_buffer.h"

namespace inkwick::storage {
namespace {

/// Pieces read but not yet handed on, and their size. Large enough that
/// handing a piece over costs little, small enough that they all stay in the
/// processor's cache.
constexpr std::size_t kPiecesAhead = 4;
constexpr std::size_t kPieceSize = 256 * 1024;
/// A reader that has filled every buffer sleeps until this many are free
/// again: waking a thread costs far more than reading a piece, above all in
/// a virtual machine. Reading is faster than what is done with the bytes, so
/// the last piece lasts while the others are read.
constexpr std::size_t kRefillAtOnce = kPiecesAhead - 1;

/// A piece of a file as read: empty at its end, or why the read failed.
struct StoredPiece {
  std::span<char> bytes;
  std::error_code error;
};

/// A file read on a thread of its own into a ring of buffers, ahead of the
/// one who takes the pieces. Without a second thread to be had, each piece is
/// read when it is asked for.
class ReadAhead {
 public:
  /// Reads the file as stored, or its text.
  ReadAhead(platform::InputFile& file, bool stored, const ThreadStart& start)
      : file_(file), stored_(stored), bytes_(platform::allocate_page_buffer(kPiecesAhead * kPieceSize)) {
    try {
      reader_ = start([this] { read_pieces(); });
    } catch (const std::system_error&) {
      // No second thread to be had: next() reads each piece itself.
    }
  }

  ~ReadAhead() {
    if (!reader_.joinable()) return;
    {
      const std::scoped_lock lock(mutex_);
      stopped_ = true;
    }
    room_.notify_one();
    reader_.join();
  }

  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  /// The next piece of the file. Gives back the piece before, whose buffer
  /// may then be read into again.
  StoredPiece next() {
    if (!reader_.joinable()) {
      const platform::ReadResult got = read_into(buffer(0));
      return {buffer(0).first(got.size), got.error};
    }
    std::unique_lock lock(mutex_);
    if (holding_) {
      ++taken_;
      holding_ = false;
      if (reader_waits_ && free_buffers() >= kRefillAtOnce) room_.notify_one();
    }
    taker_waits_ = true;
    read_done_.wait(lock, [this] { return read_ > taken_; });
    taker_waits_ = false;
    const std::size_t slot = taken_ % kPiecesAhead;
    holding_ = lengths_[slot] > 0;
    return {buffer(slot).first(lengths_[slot]), errors_[slot]};
  }

 private:
  platform::ReadResult read_into(std::span<char> buffer) {
    return stored_ ? file_.read_stored(buffer) : file_.read(buffer);
  }
  std::span<char> buffer(std::size_t slot) { return {bytes_.get() + slot * kPieceSize, kPieceSize}; }
  /// Buffers neither read into and waiting nor out with the taker; under the lock.
  [[nodiscard]] std::size_t free_buffers() const { return kPiecesAhead - (read_ - taken_); }

  void read_pieces() {
    for (;;) {
      std::size_t slot = 0;
      {
        std::unique_lock lock(mutex_);
        if (free_buffers() == 0) {
          reader_waits_ = true;
          room_.wait(lock, [this] { return stopped_ || free_buffers() >= kRefillAtOnce; });
          reader_waits_ = false;
        }
        if (stopped_) return;
        slot = read_ % kPiecesAhead;
      }
      // The buffer is this thread's until the count goes up.
      const platform::ReadResult got = read_into(buffer(slot));
      {
        const std::scoped_lock lock(mutex_);
        lengths_[slot] = got.size;
        errors_[slot] = got.error;
        ++read_;
        if (taker_waits_) read_done_.notify_one();
      }
      if (got.size == 0) return;  // the end, or a failed read
    }
  }

  platform::InputFile& file_;
  bool stored_;
  platform::PageBuffer bytes_;
  std::array<std::size_t, kPiecesAhead> lengths_{};      ///< of the piece in each buffer
  std::array<std::error_code, kPiecesAhead> errors_{};  ///< why the read into each failed

  std::mutex mutex_;
  std::condition_variable room_;       ///< a buffer is free to read into, or the taker has gone
  std::condition_variable read_done_;  ///< a piece is read
  bool reader_waits_ = false;
  bool taker_waits_ = false;
  std::size_t read_ = 0;   ///< pieces read so far, the end included
  std::size_t taken_ = 0;  ///< pieces handed on and given back
  bool holding_ = false;   ///< the piece taken_ is out with the taker
  bool stopped_ = false;   ///< the taker has gone: read no more
  std::thread reader_;     ///< last, so that it starts once the rest is ready
};

/// The file's stored bytes or its text, read ahead past its first
/// `read_alone_at_first` bytes.
std::error_code read_ahead(platform::InputFile& file, bool stored, const std::function<void(std::span<char>)>& piece,
                           std::size_t read_alone_at_first, const ThreadStart& start) {
  std::unique_ptr<char[]> alone;
  std::size_t read_alone = 0;
  std::optional<ReadAhead> ahead;
  for (;;) {
    StoredPiece next;
    if (read_alone < read_alone_at_first) {
      if (!alone) alone = std::make_unique_for_overwrite<char[]>(kPieceSize);
      const std::span<char> buffer(alone.get(), kPieceSize);
      const platform::ReadResult got = stored ? file.read_stored(buffer) : file.read(buffer);
      read_alone += got.size;
      next = {{alone.get(), got.size}, got.error};
    } else {
      if (!ahead) ahead.emplace(file, stored, start);
      next = ahead->next();
    }
    if (next.error) return next.error;
    if (next.bytes.empty()) return {};
    piece(next.bytes);
  }
}

}  // namespace

std::thread start_thread(std::function<void()> work) { return std::thread(std::move(work)); }

std::error_code for_each_stored_piece_reading_ahead(platform::InputFile& file,
                                                    const std::function<void(std::span<char>)>& piece,
                                                    std::size_t read_alone_at_first, const ThreadStart& start) {
  return read_ahead(file, /*stored=*/true, piece, read_alone_at_first, start);
}

std::error_code for_each_piece_reading_ahead(platform::InputFile& file,
                                             const std::function<void(std::string_view)>& piece) {
  bool line_open = false;  // text was handed on since the last line feed
  const std::error_code error = read_ahead(
      file, /*stored=*/false,
      [&](std::span<char> text) {
        line_open = text.back() != '\n';
        piece({text.data(), text.size()});
      },
      kReadAloneAtFirst, start_thread);
  if (error) return error;
  if (line_open) piece("\n");
  return {};
}

}  // namespace inkwick::storage
