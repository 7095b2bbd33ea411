#include "storage/whole_file_loader.h"

#include <array>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <system_error>
#include <thread>

namespace inkwick::storage {
namespace {

/// Large enough that reading costs little more than copying.
constexpr std::size_t kChunkSize = 64 * 1024;

/// Reading ahead: pieces read but not yet handed on, and their size. Large
/// enough that handing a piece over costs little, small enough that they all
/// stay in the processor's cache.
constexpr std::size_t kPiecesAhead = 4;
constexpr std::size_t kPieceSize = 256 * 1024;

/// One piece of a file's text: empty at its end, or why the read failed.
struct Piece {
  std::string_view text;
  std::error_code error;
};

/// The next piece of `file`'s text, read into `buffer`.
Piece read_piece(platform::InputFile& file, std::span<char> buffer) {
  const platform::ReadResult got = file.read(buffer);
  return {{buffer.data(), got.size}, got.error};
}

/// Hands on the text of `read_next` (the next piece read) with the line ends
/// the loaded text has; stops at a failed read and returns its reason.
template <typename ReadNext>
std::error_code hand_on(ReadNext read_next, const std::function<void(std::string_view)>& piece) {
  bool line_open = false;  // text was handed on since the last line feed
  for (Piece next = read_next();; next = read_next()) {
    if (next.error) return next.error;
    if (next.text.empty()) break;
    line_open = next.text.back() != '\n';
    piece(next.text);
  }
  // A last line without its line feed gets one, and the end one more.
  piece(line_open ? "\n\n" : "\n");
  return {};
}

/// A file read on a thread of its own into a ring of buffers, ahead of the
/// one who takes the pieces. Without a second thread to be had, each piece is
/// read when it is asked for.
class ReadAhead {
 public:
  explicit ReadAhead(platform::InputFile& file)
      : file_(file), bytes_(std::make_unique_for_overwrite<char[]>(kPiecesAhead * kPieceSize)) {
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
    changed_.notify_all();
    reader_.join();
  }

  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  /// The next piece of the file's text. Gives back the piece before, whose
  /// buffer may then be read into again.
  Piece next() {
    if (!reader_.joinable()) return read_piece(file_, buffer(0));
    std::unique_lock lock(mutex_);
    if (holding_) {
      ++taken_;
      holding_ = false;
      changed_.notify_all();
    }
    changed_.wait(lock, [this] { return read_ > taken_; });
    const std::size_t slot = taken_ % kPiecesAhead;
    holding_ = lengths_[slot] > 0;
    return {std::string_view(buffer(slot).data(), lengths_[slot]), errors_[slot]};
  }

 private:
  std::span<char> buffer(std::size_t slot) { return {bytes_.get() + slot * kPieceSize, kPieceSize}; }

  void read_pieces() {
    for (;;) {
      std::size_t slot = 0;
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return stopped_ || read_ - taken_ < kPiecesAhead; });
        if (stopped_) return;
        slot = read_ % kPiecesAhead;
      }
      const platform::ReadResult got = file_.read(buffer(slot));  // the buffer is this thread's until the count goes up
      {
        const std::scoped_lock lock(mutex_);
        lengths_[slot] = got.size;
        errors_[slot] = got.error;
        ++read_;
      }
      changed_.notify_all();
      if (got.size == 0) return;  // the end, or a failed read
    }
  }

  platform::InputFile& file_;
  std::unique_ptr<char[]> bytes_;
  std::array<std::size_t, kPiecesAhead> lengths_{};      ///< of the piece in each buffer
  std::array<std::error_code, kPiecesAhead> errors_{};  ///< why the read into each failed

  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t read_ = 0;   ///< pieces read so far, the end included
  std::size_t taken_ = 0;  ///< pieces handed on and given back
  bool holding_ = false;   ///< the piece taken_ is out with the taker
  bool stopped_ = false;   ///< the taker has gone: read no more
  std::thread reader_;     ///< last, so that it starts once the rest is ready
};

}  // namespace

std::error_code load_whole_file(platform::InputFile& file, const std::function<void(std::string_view)>& piece) {
  const auto buffer = std::make_unique_for_overwrite<char[]>(kChunkSize);
  return hand_on([&] { return read_piece(file, std::span<char>(buffer.get(), kChunkSize)); }, piece);
}

std::error_code load_whole_file_reading_ahead(platform::InputFile& file,
                                              const std::function<void(std::string_view)>& piece,
                                              std::size_t read_alone_at_first) {
  const auto buffer = std::make_unique_for_overwrite<char[]>(kChunkSize);
  std::size_t read_alone = 0;
  std::optional<ReadAhead> ahead;
  return hand_on(
      [&] {
        if (read_alone < read_alone_at_first) {
          const Piece next = read_piece(file, std::span<char>(buffer.get(), kChunkSize));
          read_alone += next.text.size();
          return next;
        }
        if (!ahead) ahead.emplace(file);
        return ahead->next();
      },
      piece);
}

std::string load_whole_file(platform::InputFile& file, std::error_code* error) {
  std::string text;
  const std::error_code failed = load_whole_file(file, [&text](std::string_view part) { text.append(part); });
  if (error != nullptr) *error = failed;
  return text;
}

}  // namespace inkwick::storage
