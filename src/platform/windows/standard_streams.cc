#include "platform/standard_streams.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

namespace inkwick::platform {

void prepare_standard_streams() {
  // Input in binary mode: the console itself turns "\r\n" into "\n", and a
  // Ctrl-Z byte is an ordinary character, as on every other host. Output
  // stays in text mode, so the screen gets "\r\n" line ends.
  _setmode(_fileno(stdin), _O_BINARY);
  static char output_buffer[1 << 16];
  std::setvbuf(stdout, output_buffer, _IOFBF, sizeof output_buffer);
}

bool standard_output_is_terminal() {
  // A console answers for its mode; a pipe, a file or the NUL device does not.
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

}  // namespace inkwick::platform
