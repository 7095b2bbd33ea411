#include "storage/read_ahead.h"

#include <array>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <thread>

#include "platform/page_buffer.h"
#include "storage/whole_file_loader.h"

namespace inkwick::storage {
namespace {

/// Read alone, a piece at a time.
constexpr std::size_t kPieceSizeReadAlone = 64 * 1024;

/// Reading ahead: pieces read but not yet handed on, and their size. Large
/// enough that handing a piece over costs little, small enough that they all
/// stay in the processor's cache.
constexpr std::size_t kPiecesAhead = 4;
constexpr std::size_t kPieceSize = 256 * 1024;
/// A reader that has filled every buffer sleeps until this many are free
/// again: waking a thread costs far more than reading a piece, above all in
/// a virtual machine. Reading is faster than what is done with the text, so
/// the last piece lasts while the others are read.
constexpr std::size_t kRefillAtOnce = kPiecesAhead - 1;

/// A file read on a thread of its own into a ring of buffers, ahead of the
/// one who takes the pieces. Without a second thread to be had, each piece is
/// read when it is asked for.
class ReadAhead {
 public:
  explicit ReadAhead(platform::InputFile& file)
      : file_(file), bytes_(platform::allocate_page_buffer(kPiecesAhead * kPieceSize)) {
    try {
      reader_ = std::thread([this] { read_pieces(); });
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

  /// The next piece of the file's text. Gives back the piece before, whose
  /// buffer may then be read into again.
  FilePiece next() {
    if (!reader_.joinable()) {
      const platform::ReadResult got = file_.read(buffer(0));
      return {{buffer(0).data(), got.size}, got.error};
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
    return {std::string_view(buffer(slot).data(), lengths_[slot]), errors_[slot]};
  }

 private:
  std::span<char> buffer(std::size_t slot) { return {bytes_.get() + slot * kPieceSize, kPieceSize}; }
  /// Buffers neither read into and waiting nor out with the taker; under the lock.
  std::size_t free_buffers() const { return kPiecesAhead - (read_ - taken_); }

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
      const platform::ReadResult got = file_.read(buffer(slot));  // the buffer is this thread's until the count goes up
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

}  // namespace

std::error_code for_each_piece_reading_ahead(platform::InputFile& file,
                                             const std::function<void(std::string_view)>& piece,
                                             std::size_t read_alone_at_first) {
  const auto buffer = std::make_unique_for_overwrite<char[]>(kPieceSizeReadAlone);
  std::size_t read_alone = 0;
  std::optional<ReadAhead> ahead;
  return hand_on_pieces(
      [&]() -> FilePiece {
        if (read_alone < read_alone_at_first) {
          const platform::ReadResult got = file.read({buffer.get(), kPieceSizeReadAlone});
          read_alone += got.size;
          return {{buffer.get(), got.size}, got.error};
        }
        if (!ahead) ahead.emplace(file);
        return ahead->next();
      },
      piece);
}

}  // namespace inkwick::storage
