#include "platform/posix/drives.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include "platform/windows_names.h"

namespace inkwick::platform {
namespace fs = std::filesystem;
namespace {

char to_lower_ascii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (to_lower_ascii(a[i]) != to_lower_ascii(b[i])) return false;
  }
  return true;
}

bool is_drive_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::vector<std::string_view> split_components(std::string_view path) {
  std::vector<std::string_view> components;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) components.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return components;
}

/// The existing entry of `folder` that Windows would take for `name`: the
/// exact name if it exists, else the first that differs only in case, else
/// `name` itself.
std::string existing_spelling(const fs::path& folder, std::string_view name) {
  std::error_code error;
  if (fs::exists(folder / std::string(name), error)) return std::string(name);
  std::string match;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string candidate = it->path().filename().string();
    if (same_ignoring_case(candidate, name) && (match.empty() || candidate < match)) match = candidate;
  }
  return match.empty() ? std::string(name) : match;
}

bool make_private_folder(const fs::path& folder) {
  return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace

fs::path default_drives_folder() {
  if (const char* drives = std::getenv("INKWICK_DRIVES"); drives != nullptr && *drives != '\0') return drives;
  if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data == '/') {
    return fs::path(data) / "inkwick" / "drives";
  }
  const char* home = std::getenv("HOME");
  return fs::path(home != nullptr ? home : ".") / ".local" / "share" / "inkwick" / "drives";
}

void Drives::prepare_c_drive() const {
  std::error_code error;
  const fs::path c_drive = folder_ / "c";
  if (fs::exists(c_drive, error)) return;
  // Every missing folder on the way is created private to the user.
  fs::path partial;
  for (const fs::path& part : c_drive) {
    partial /= part;
    if (!fs::exists(partial, error) && !make_private_folder(partial)) return;
  }
  make_private_folder(c_drive / "Program Files");
}

std::optional<fs::path> Drives::host_path(std::string_view windows_path) const {
  if (windows_path.empty() || !has_openable_names(windows_path)) return std::nullopt;
  // A path that ends in a separator names a folder, never a file.
  if (windows_path.back() == '\\' || windows_path.back() == '/') return std::nullopt;

  fs::path root;
  std::string_view rest = windows_path;
  bool inside_drive = true;
  bool match_case = true;
  if (windows_path.front() == '/') {
    root = "/";
    match_case = false;
    inside_drive = false;
  } else if (windows_path.size() >= 2 && windows_path[1] == ':' && is_drive_letter(windows_path[0])) {
    root = folder_ / std::string(1, to_lower_ascii(windows_path[0]));
    rest.remove_prefix(2);
  } else if (windows_path.front() == '\\') {
    root = folder_ / "c";
  } else {
    std::error_code error;
    root = fs::current_path(error);
    if (error) return std::nullopt;
    inside_drive = false;
  }

  std::vector<std::string> resolved;
  for (std::string_view component : split_components(rest)) {
    if (component == ".") continue;
    if (component == "..") {
      if (!resolved.empty() && resolved.back() != "..") {
        resolved.pop_back();
      } else if (!inside_drive) {
        resolved.emplace_back("..");
      }
      continue;
    }
    const std::string_view name = without_trailing_dots_and_blanks(component);
    if (name.empty()) return std::nullopt;
    if (!match_case) {
      resolved.emplace_back(name);
      continue;
    }
    fs::path folder = root;
    for (const std::string& done : resolved) folder /= done;
    resolved.push_back(existing_spelling(folder, name));
  }
  if (resolved.empty()) return std::nullopt;  // a drive or folder, never a file

  fs::path result = root;
  for (const std::string& part : resolved) result /= part;
  return result;
}

}  // namespace inkwick::platform
