#include "platform/standard_streams.h"

#include <cstdio>

namespace inkwick::platform {

void prepare_standard_streams() {
  static char output_buffer[1 << 16];
  std::setvbuf(stdout, output_buffer, _IOFBF, sizeof output_buffer);
}

// Standard output already takes bytes as written.
void write_standard_output_as_bytes() {}

}  // namespace inkwick::platform
