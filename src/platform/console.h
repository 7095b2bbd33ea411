// The console: bytes in from the keyboard (standard input), bytes out to the
// screen (standard output). Everything above the platform layer talks to the
// user through this interface only.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

namespace inkwick::platform {

class Console {
 public:
  virtual ~Console() = default;

  /// The next byte the user typed, or nothing once input has ended. Any output
  /// still pending is shown before the program waits. A carriage return that
  /// comes right before a line feed is dropped, so "\r\n" reads as "\n".
  virtual std::optional<char> read_char() = 0;

  /// Queues text for the screen, byte for byte.
  virtual void write(std::string_view text) = 0;

  /// Shows everything queued so far.
  virtual void flush() = 0;

  /// From here on, the text written is a file format with line ends of its
  /// own (an export's "\r\n"), handed over in large pieces: it goes out byte
  /// for byte, each piece at once, with no '\r' added before a '\n' where
  /// the host's text mode would add one. A console that keeps every byte as
  /// written has nothing to change.
  virtual void keep_line_ends_as_written() {}

  /// Writes `line` and a line end to standard error, apart from the
  /// dialogue: why something failed, for the user to look into.
  virtual void report(std::string_view line) = 0;

  /// Shows everything queued and tells whether all the output since the last
  /// ask reached its reader. Where the reader has gone (a closed pipe), the
  /// program ends at once, as the host ends a program that writes to a
  /// closed pipe.
  [[nodiscard]] virtual bool output_delivered() {
    flush();
    return true;
  }

  /// Whether the output goes to a terminal that the user watches, rather
  /// than into a pipe or a file.
  [[nodiscard]] virtual bool output_is_terminal() const { return false; }

  /// Whether the input comes from a terminal where the user types, rather
  /// than from a pipe or a file of a script.
  [[nodiscard]] virtual bool input_is_terminal() const { return false; }
};

/// The process's own standard input and output.
std::unique_ptr<Console> standard_console();

}  // namespace inkwick::platform
