#include "platform/standard_streams.h"

#include <unistd.h>

#include <cstdio>

namespace inkwick::platform {

/// Terminals here speak UTF-8 bytes already; nothing to keep.
struct StandardStreams::Host {};

StandardStreams::StandardStreams() {
  static char output_buffer[1 << 16];
  std::setvbuf(stdout, output_buffer, _IOFBF, sizeof output_buffer);
}

StandardStreams::~StandardStreams() = default;

int StandardStreams::read_byte() { return std::getc(stdin); }

void StandardStreams::write(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

void StandardStreams::flush() { std::fflush(stdout); }

// Standard output already takes bytes as written.
void write_standard_output_as_bytes() {
  std::fflush(stdout);
  std::setvbuf(stdout, nullptr, _IONBF, 0);
}

void write_standard_error(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

bool standard_output_is_terminal() { return isatty(STDOUT_FILENO) == 1; }

bool standard_input_is_terminal() { return isatty(STDIN_FILENO) == 1; }

}  // namespace inkwick::platform
