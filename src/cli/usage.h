// What `inkwick --help` and `inkwick --version` print.
#pragma once

#include <string>

namespace inkwick::cli {

/// The usage: the commands, what the program does, where ledgers live on
/// this computer and the environment variables it reads.
std::string usage_text();

/// "inkwick VERSION\n".
std::string version_text();

}  // namespace inkwick::cli
