// Which names the host's file system takes for one: the case it ignores.
#pragma once

#include <string_view>

namespace inkwick::platform {

/// Whether the file system takes `a` and `b`, names or whole addresses, for
/// the same text once case is ignored. On Windows, as its file systems
/// compare names: by Unicode simple case folding (so "CAFÉ" is "Café"). In
/// the drives folder on a POSIX host, as names are matched there: 'A' to 'Z'
/// only, every other byte as it is (see posix/drives.h).
bool same_name_ignoring_case(std::string_view a, std::string_view b);

}  // namespace inkwick::platform
