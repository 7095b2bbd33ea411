#include "platform/standard_streams.h"

#include <unistd.h>

#include <cstdio>

namespace inkwick::platform {

void prepare_standard_streams() {
  static char output_buffer[1 << 16];
  std::setvbuf(stdout, output_buffer, _IOFBF, sizeof output_buffer);
}

bool standard_output_is_terminal() { return isatty(STDOUT_FILENO) == 1; }

}  // namespace inkwick::platform
