// The names of new files while they are written, before they are put at
// their address: ".inkwick-<process>-<n>.new", where <process> is the id of
// the process that writes them. A copy of the program that was stopped
// before it could place or remove such a file leaves it behind; the name
// tells whether its maker still runs.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace inkwick::platform {

/// The name of the `count`-th new file of the process `process`.
std::string new_file_name(unsigned long process, unsigned long count);

/// The process that made the new file of this name; nothing for any name
/// that is not exactly such a name, and for a process id of 0.
std::optional<unsigned long> maker_of_new_file(std::string_view name);

}  // namespace inkwick::platform
