// Host-specific set-up of standard input and output for the console.
#pragma once

namespace inkwick::platform {

/// Makes standard input deliver the bytes as typed or piped (line ends are
/// handled by the console) and gives standard output a large buffer.
void prepare_standard_streams();

/// Whether standard output is a terminal (a console window).
bool standard_output_is_terminal();

}  // namespace inkwick::platform
