// Host-specific set-up of standard input and output for the console.
#pragma once

#include <memory>
#include <string_view>

namespace inkwick::platform {

/// Standard input and output, set up for the program's run and put back as
/// they were when it ends. Standard input delivers the bytes as typed or
/// piped (line ends are handled by the console); standard output is
/// buffered. Text typed at a console arrives as UTF-8, and UTF-8 written
/// shows as such, on every host.
class StandardStreams {
 public:
  StandardStreams();
  ~StandardStreams();
  StandardStreams(const StandardStreams&) = delete;
  StandardStreams& operator=(const StandardStreams&) = delete;

  /// The next byte of standard input, or EOF once it has ended.
  int read_byte();

  /// Queues `text` for standard output.
  void write(std::string_view text);

  /// Writes out everything queued.
  void flush();

  /// Makes standard output take bytes exactly as written, unbuffered: no
  /// "\r" is added before a "\n" where the host's text mode would add one.
  /// For output in a file format with its own line ends, made in large
  /// pieces by the caller: each piece goes out at once, without being copied
  /// into a buffer first.
  void keep_line_ends_as_written();

 private:
  struct Host;
  std::unique_ptr<Host> host_;
};

/// Writes `text` to standard error at once, as UTF-8 text shows on this
/// host: why something failed, apart from the output.
void write_standard_error(std::string_view text);

/// Whether standard output is a terminal (a console window).
bool standard_output_is_terminal();

/// Whether standard input is a terminal (a console window) the user types at.
bool standard_input_is_terminal();

/// The status of a program that ended because whoever read its output
/// stopped reading: the one a POSIX shell reports for SIGPIPE.
inline constexpr int kOutputClosedStatus = 141;

/// Called after a write to standard output failed: when it failed because
/// its reader has gone (a closed pipe, EPIPE), ends the program at once and
/// without a word, as SIGPIPE ends it by default, even where the parent set
/// SIGPIPE to be ignored. Any other failure is left to the caller.
void end_if_output_closed();

}  // namespace inkwick::platform
