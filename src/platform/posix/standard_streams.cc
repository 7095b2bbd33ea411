#include "platform/standard_streams.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace inkwick::platform {
namespace {

/// Text of this size or more (a piece of a ledger as the view shows it) is
/// written out as it stands, rather than copied into the buffer first.
constexpr std::size_t kWrittenAtOnce = 1 << 14;

/// Writes all of `text` to standard output, unbuffered; false when a write
/// fails (errno tells why).
bool write_all(std::string_view text) {
  while (!text.empty()) {
    const ssize_t done = ::write(STDOUT_FILENO, text.data(), text.size());
    if (done < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(done));
  }
  return true;
}

}  // namespace

/// Terminals here speak UTF-8 bytes already; nothing to keep.
struct StandardStreams::Host {};

StandardStreams::StandardStreams() {
  static char output_buffer[1 << 16];
  std::setvbuf(stdout, output_buffer, _IOFBF, sizeof output_buffer);
}

StandardStreams::~StandardStreams() = default;

int StandardStreams::read_byte() { return std::getc(stdin); }

void StandardStreams::write(std::string_view text) {
  if (text.size() >= kWrittenAtOnce) {
    // What is buffered goes first.
    if (std::fflush(stdout) != 0 || !write_all(text)) end_if_output_closed();
    return;
  }
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) end_if_output_closed();
}

void StandardStreams::flush() {
  if (std::fflush(stdout) != 0) end_if_output_closed();
}

// Standard output already takes bytes as written.
void StandardStreams::keep_line_ends_as_written() {
  std::fflush(stdout);
  std::setvbuf(stdout, nullptr, _IONBF, 0);
}

void write_standard_error(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

bool standard_output_is_terminal() { return isatty(STDOUT_FILENO) == 1; }

bool standard_input_is_terminal() { return isatty(STDIN_FILENO) == 1; }

void end_if_output_closed() {
  if (errno != EPIPE) return;
  // The signal's own ending, whatever the parent left it set to.
  ::signal(SIGPIPE, SIG_DFL);
  sigset_t pipe_only;
  ::sigemptyset(&pipe_only);
  ::sigaddset(&pipe_only, SIGPIPE);
  ::sigprocmask(SIG_UNBLOCK, &pipe_only, nullptr);
  ::raise(SIGPIPE);
  std::_Exit(kOutputClosedStatus);
}

}  // namespace inkwick::platform
