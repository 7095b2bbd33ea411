#include "platform/text_mode.h"

#include <cstring>

namespace inkwick::platform {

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

std::size_t drop_carriage_returns_before_line_feeds(std::span<char> bytes) {
  char* const begin = bytes.data();
  char* const end = begin + bytes.size();
  char* out = begin;
  const char* in = begin;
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

std::size_t TextModeInputFile::read_held_carriage_return(char& out) {
  char next = 0;
  out = '\r';
  if (read_stored(std::span<char>(&next, 1)) == 0) return 1;  // the end: plain text
  if (next == '\n') {
    out = '\n';
  } else {
    held_ = next;
    has_held_ = true;
  }
  return 1;
}

std::size_t TextModeInputFile::read(std::span<char> buffer) {
  if (buffer.empty()) return 0;
  for (;;) {
    std::size_t count = 0;
    if (has_held_) {
      has_held_ = false;
      if (held_ == '\r' && buffer.size() == 1) return read_held_carriage_return(buffer[0]);
      buffer[0] = held_;
      count = 1;
    }
    const std::size_t stored = buffer.size() > count ? read_stored(buffer.subspan(count)) : 0;
    if (stored == 0) return count;  // the end (a held '\r' is plain text), or a full one-byte buffer
    count = drop_carriage_returns_before_line_feeds(buffer.first(count + stored));
    if (buffer[count - 1] == '\r') {
      held_ = '\r';
      has_held_ = true;
      --count;
    }
    if (count > 0) return count;
  }
}

}  // namespace inkwick::platform
