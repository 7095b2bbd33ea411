#include "platform/name_case.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <limits>
#include <string>

#include "platform/windows/host_path.h"

namespace inkwick::platform {

bool same_name_ignoring_case(std::string_view a, std::string_view b) {
  // The names as the file functions receive them, compared as the file
  // systems compare them.
  const std::wstring first = to_wide(a);
  const std::wstring second = to_wide(b);
  constexpr std::size_t kMost = static_cast<std::size_t>(std::numeric_limits<int>::max());
  if (first.size() > kMost || second.size() > kMost) return false;
  return CompareStringOrdinal(first.c_str(), static_cast<int>(first.size()), second.c_str(),
                              static_cast<int>(second.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace inkwick::platform
