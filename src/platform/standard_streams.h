// Host-specific set-up of standard input and output for the console.
#pragma once

namespace inkwick::platform {

/// Makes standard input deliver the bytes as typed or piped (line ends are
/// handled by the console) and gives standard output a large buffer.
void prepare_standard_streams();

/// Makes standard output take bytes exactly as written: no "\r" is added
/// before a "\n" where the host's text mode would add one. For output in a
/// file format with its own line ends.
void write_standard_output_as_bytes();

}  // namespace inkwick::platform
