// The arguments the program was started with, as the rest of the program
// reads them: UTF-8 text, whatever the host's own form.
#pragma once

#include <string>
#include <vector>

namespace inkwick::platform {

/// The arguments after the program's own name, in UTF-8. `argc` and `argv`
/// are main()'s; a host that keeps the command line in another form reads
/// it from there instead.
std::vector<std::string> program_arguments(int argc, char** argv);

}  // namespace inkwick::platform
