// Notes about the host that the help pages pass on to the user. Everything
// above the platform layer speaks of Windows drives; where the host keeps
// them differently, these notes say how.
#pragma once

#include <string>
#include <string_view>

namespace inkwick::platform {

/// One plain sentence, without line breaks, telling the user where C:\ is on
/// this host; empty where C:\ is the host's own drive.
std::string_view where_drive_c_lives();

/// One plain sentence, without line breaks, telling the user where a file
/// whose address lies under C:\Program Files is really kept when the user's
/// account may not write there; empty where no such account exists.
std::string where_program_files_is_kept();

/// The host folder that is C:\ for this run, resolved from the environment;
/// empty where C:\ is the host's own drive.
std::string drive_c_folder();

/// The environment variables the program reads on this host, one per line
/// ("NAME  what it does"), each line ending in "\n"; empty when it reads none.
std::string_view environment_variables();

/// A plain note, without line breaks, telling the user how to remove
/// the program as this host installs it and where the ledgers stay; empty
/// where the help page's own steps say it all.
std::string_view how_to_remove_the_program();

}  // namespace inkwick::platform
