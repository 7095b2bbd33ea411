// Windows text mode, done the same way on every host so that files move freely
// between builds: "\n" is stored as "\r\n", and "\r\n" reads back as "\n".
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace inkwick::platform {

/// The bytes that text mode stores for `text`.
std::string to_stored_text(std::string_view text);

/// `text` for a screen that wants "\r\n" line ends: a '\r' before every
/// '\n' that has none, so that text with line ends of its own (an export's
/// "\r\n") keeps them as they are. `after_carriage_return` says whether the
/// text shown before ended in a '\r', and is set for the text that follows.
std::string with_screen_line_ends(std::string_view text, bool& after_carriage_return);

/// Removes, in place, every '\r' that stands right before a '\n' in `bytes`
/// and returns the new length.
std::size_t drop_carriage_returns_before_line_feeds(std::span<char> bytes);

/// Stored bytes turned into text where they stand, piece after piece, as a
/// TextModeInputFile hands them on: for a reader that has the stored bytes
/// already (InputFile::read_stored), on a thread of its own say.
class TextModePieces {
 public:
  /// The text of the next piece of stored bytes, made in `stored` itself. A
  /// '\r' at the end of the piece is held back until the next piece shows
  /// whether a '\n' follows it; `held_before` is then "\r" when one held
  /// back from the piece before is text after all, to come before the rest.
  std::string_view text_of(std::span<char> stored, std::string_view& held_before);

  /// At the end of the file: the '\r' still held back, which is text there,
  /// or nothing.
  std::string_view end();

 private:
  bool held_ = false;
};

/// An input file that reads stored bytes (read_stored, 0 at the end of the
/// file) and hands them on as text. A '\r' at the end of one stored piece
/// waits for the next piece to show whether a '\n' follows it, whatever the
/// size of the caller's buffer.
class TextModeInputFile : public InputFile {
 public:
  ReadResult read(std::span<char> buffer) final;

 private:
  /// Hands on a held '\r' through a one-byte buffer: the next stored byte
  /// decides whether it is a line end or plain text.
  ReadResult read_held_carriage_return(char& out);

  /// One byte taken from the file but not handed on yet. A held '\r' still
  /// waits to see whether a '\n' follows it.
  char held_ = 0;
  bool has_held_ = false;
};

}  // namespace inkwick::platform
