#include "platform/text_mode.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "text/byte_scan.h"

namespace inkwick::platform {
namespace {

constexpr std::ptrdiff_t kBlock = 64;

/// Moves `count` bytes from `in` to `out`, which is not after it.
void move_down(char* out, const char* in, std::ptrdiff_t count) {
  if (out != in) std::memmove(out, in, static_cast<std::size_t>(count));
}

/// The bulk of the work, 64 bytes at a time: a block without a '\r' is
/// moved whole, and a block with one line end (lines are usually longer than
/// a block) is moved in two overlapping copies that leave its '\r' out. Other
/// blocks go one '\r' at a time. Stops with 64 bytes or fewer left.
void drop_in_blocks(char*& out, const char*& in, const char* end) {
  while (end - in > kBlock) {
    const std::uint64_t returns = text::bytes_in_64(in, '\r');
    // Whole copies write only what was read once `out` lags `in` by a block.
    const bool lags = in - out >= kBlock;
    if (returns == 0) {
      if (lags) {
        text::copy_64(out, in);
      } else {
        move_down(out, in, kBlock);
      }
      out += kBlock;
      in += kBlock;
      continue;
    }
    const auto at = static_cast<std::ptrdiff_t>(std::countr_zero(returns));
    if (in[at + 1] != '\n') {
      // A '\r' of its own is text: kept.
      move_down(out, in, at + 1);
      out += at + 1;
      in += at + 1;
      continue;
    }
    if ((returns & (returns - 1)) == 0 && lags && end - in > at + kBlock) {
      // The second copy reads the 64 bytes after the '\r', which the input
      // must hold, and ends at out + at + 64, short of the unread input at in + 64.
      text::copy_64(out, in);
      text::copy_64(out + at, in + at + 1);
      out += kBlock - 1;
      in += kBlock;
      continue;
    }
    move_down(out, in, at);
    out += at;
    in += at + 1;
  }
}

}  // namespace

std::string to_stored_text(std::string_view text) {
  std::string stored;
  stored.reserve(text.size() + text.size() / 16 + 2);
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t line_feed = text.find('\n', start);
    if (line_feed == std::string_view::npos) {
      stored.append(text.substr(start));
      break;
    }
    stored.append(text.substr(start, line_feed - start));
    stored.append("\r\n");
    start = line_feed + 1;
  }
  return stored;
}

std::string with_screen_line_ends(std::string_view text, bool& after_carriage_return) {
  std::string shown;
  shown.reserve(text.size() + text.size() / 16 + 1);
  for (const char c : text) {
    if (c == '\n' && !after_carriage_return) shown.push_back('\r');
    shown.push_back(c);
    after_carriage_return = c == '\r';
  }
  return shown;
}

std::size_t drop_carriage_returns_before_line_feeds(std::span<char> bytes) {
  char* const begin = bytes.data();
  char* const end = begin + bytes.size();
  char* out = begin;
  const char* in = begin;
  drop_in_blocks(out, in, end);
  while (in < end) {
    const auto* cr = static_cast<const char*>(std::memchr(in, '\r', static_cast<std::size_t>(end - in)));
    const char* stop = cr ? cr : end;
    const auto run = static_cast<std::size_t>(stop - in);
    if (out != in) std::memmove(out, in, run);
    out += run;
    in = stop;
    if (cr == nullptr) break;
    // Keep the '\r' unless a '\n' follows it.
    if (cr + 1 == end || cr[1] != '\n') *out++ = '\r';
    in = cr + 1;
  }
  return static_cast<std::size_t>(out - begin);
}

std::string_view TextModePieces::text_of(std::span<char> stored, std::string_view& held_before) {
  held_before = {};
  if (stored.empty()) return {};
  // A '\r' held back and a '\n' starting this piece are one line end: the
  // '\n' stays, the '\r' goes.
  if (held_ && stored.front() != '\n') held_before = "\r";
  held_ = false;
  std::size_t size = drop_carriage_returns_before_line_feeds(stored);
  if (stored[size - 1] == '\r') {
    held_ = true;
    --size;
  }
  return {stored.data(), size};
}

std::string_view TextModePieces::end() {
  const bool held = held_;
  held_ = false;
  return held ? "\r" : "";
}

ReadResult TextModeInputFile::read_held_carriage_return(char& out) {
  char next = 0;
  out = '\r';
  const ReadResult got = read_stored(std::span<char>(&next, 1));
  if (got.error) {
    // The '\r' waits for the read to be tried again.
    held_ = '\r';
    has_held_ = true;
    return got;
  }
  if (got.size == 0) return {1, {}};  // the end: plain text
  if (next == '\n') {
    out = '\n';
  } else {
    held_ = next;
    has_held_ = true;
  }
  return {1, {}};
}

ReadResult TextModeInputFile::read(std::span<char> buffer) {
  if (buffer.empty()) return {};
  for (;;) {
    std::size_t count = 0;
    if (has_held_) {
      if (held_ == '\r' && buffer.size() == 1) {
        has_held_ = false;
        return read_held_carriage_return(buffer[0]);
      }
      buffer[0] = held_;
      count = 1;
    }
    ReadResult stored;
    if (buffer.size() > count) stored = read_stored(buffer.subspan(count));
    if (stored.error) return {0, stored.error};  // a held byte stays held
    has_held_ = false;
    if (stored.size == 0) return {count, {}};  // the end (a held '\r' is plain text), or a full one-byte buffer
    count = drop_carriage_returns_before_line_feeds(buffer.first(count + stored.size));
    if (buffer[count - 1] == '\r') {
      held_ = '\r';
      has_held_ = true;
      --count;
    }
    if (count > 0) return {count, {}};
  }
}

}  // namespace inkwick::platform
