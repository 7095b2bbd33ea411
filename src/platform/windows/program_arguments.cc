#include "platform/program_arguments.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <shellapi.h>

#include <memory>

#include "platform/windows/host_path.h"

namespace inkwick::platform {

// main()'s arguments hold the command line in the system's ANSI code page,
// where text in any other script turns into '?'; the command line itself is
// kept in UTF-16, and split here by the system's own rules.
std::vector<std::string> program_arguments(int argc, char** argv) {
  int count = 0;
  const std::unique_ptr<LPWSTR, decltype(&LocalFree)> wide(CommandLineToArgvW(GetCommandLineW(), &count),
                                                             &LocalFree);
  std::vector<std::string> arguments;
  if (!wide) {
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return arguments;
  }
  for (int i = 1; i < count; ++i) arguments.push_back(to_utf8(wide.get()[i]));
  return arguments;
}

}  // namespace inkwick::platform
