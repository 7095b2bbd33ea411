#include "platform/standard_streams.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace inkwick::platform {

/// Terminals here speak UTF-8 bytes already; nothing to keep.
struct StandardStreams::Host {};

StandardStreams::StandardStreams() {
  static char output_buffer[1 << 16];
  std::setvbuf(stdout, output_buffer, _IOFBF, sizeof output_buffer);
}

StandardStreams::~StandardStreams() = default;

int StandardStreams::read_byte() { return std::getc(stdin); }

void StandardStreams::write(std::string_view text) {
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) end_if_output_closed();
}

void StandardStreams::flush() {
  if (std::fflush(stdout) != 0) end_if_output_closed();
}

// Standard output already takes bytes as written: only its buffering ends.
void write_standard_output_as_bytes_unbuffered() {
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
