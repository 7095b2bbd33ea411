#include "platform/program_arguments.h"

namespace inkwick::platform {

// The bytes as given: a POSIX host passes arguments on unchanged.
std::vector<std::string> program_arguments(int argc, char** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  return arguments;
}

}  // namespace inkwick::platform
