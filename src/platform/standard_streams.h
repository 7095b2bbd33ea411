// Host-specific set-up of standard input and output for the console.
#pragma once

namespace inkwick::platform {

/// Makes standard input deliver the bytes as typed or piped (line ends are
/// handled by the console) and gives standard output a large buffer.
void prepare_standard_streams();

}  // namespace inkwick::platform
