/*
 * Finds the drives folder from the environment or the password entry, and turns Windows paths into
 * host paths inside it. Both host_path and host_folder go through resolve, which refuses unusable
 * addresses, picks a root, then walks the components one at a time, matching each on a drive or in
 * the working directory against what is on disk. same_file builds on host_path. Resolving creates
 * nothing, so a path can be resolved before its file or folder exists.
 */
#include "platform/posix/drives.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include "platform/name_case.h"
#include "platform/windows_names.h"
#include "text/ascii.h"

namespace inkwick::platform {
namespace fs = std::filesystem;
namespace {

// Empty pieces are dropped, so doubled, leading and trailing separators leave no trace:
// "\docs\\trip.txt" gives "docs" and "trip.txt". The caller must look for a final separator
// itself.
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
  // The exact name goes first because a host folder can hold both "Docs" and "docs"; each then
  // stays reachable by its own spelling.
  if (fs::exists(folder / std::string(name), error)) return std::string(name);
  std::string match;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string candidate = it->path().filename().string();
    // Directory order is unspecified, so the smallest match in byte order is kept; the same name
    // then resolves alike on each call while the folder is unchanged.
    if (same_name_ignoring_case(candidate, name) && (match.empty() || candidate < match)) match = candidate;
  }
  return match.empty() ? std::string(name) : match;
}

bool make_private_folder(const fs::path& folder) {
  // EEXIST counts as success, so a folder that another process makes between the caller's check
  // and this call does no harm.
  return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace

std::optional<fs::path> drives_folder_for(const HostPlaces& places) {
  if (!places.drives.empty()) return fs::path(places.drives);
  // A relative $XDG_DATA_HOME is passed over as if unset; otherwise the drives would move with the
  // working directory.
  if (places.data_home.starts_with('/')) return fs::path(places.data_home) / "inkwick" / "drives";
  const std::string& home = places.home.empty() ? places.password_home : places.home;
  if (home.empty()) return std::nullopt;
  return fs::path(home) / ".local" / "share" / "inkwick" / "drives";
}

std::optional<fs::path> default_drives_folder() {
  const auto variable = [](const char* name) {
    const char* value = std::getenv(name);
    return std::string(value != nullptr ? value : "");
  };
  HostPlaces places{variable("INKWICK_DRIVES"), variable("XDG_DATA_HOME"), variable("HOME"), {}};
  // The password entry is looked up just when $HOME is unset or empty, which `variable` gives
  // alike as "".
  if (places.home.empty()) {
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr) {
      places.password_home = entry->pw_dir;
    }
  }
  return drives_folder_for(places);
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
  return resolve(windows_path, Names::file);
}

std::optional<fs::path> Drives::host_folder(std::string_view windows_path) const {
  return resolve(windows_path, Names::folder);
}

std::optional<fs::path> Drives::resolve(std::string_view windows_path, Names names) const {
  if (windows_path.empty() || !has_openable_names(windows_path)) return std::nullopt;
  if (is_network_or_device_address(windows_path)) return std::nullopt;
  const bool ends_in_separator = windows_path.back() == '\\' || windows_path.back() == '/';
  // A path that ends in a separator names a folder, never a file.
  if (names == Names::file && ends_in_separator) return std::nullopt;

  fs::path root;
  // A leading '/' marks a host path and must skip the anchoring, which gives a path such as
  // "\docs" its drive.
  const std::string anchored = windows_path.front() == '/' ? std::string(windows_path)
                                                            : anchored_at_drive_root(windows_path);
  std::string_view rest = anchored;
  bool inside_drive = true;
  bool match_case = true;
  if (anchored.front() == '/') {
    root = "/";
    // Host paths keep their names as typed, with no search of the disk for another case.
    match_case = false;
    inside_drive = false;
  } else if (has_drive_prefix(anchored)) {
    // Drive folders are lower-case, so "C:" and "c:" both lead to "<drives>/c"; the two characters
    // of the prefix then leave `rest`.
    root = folder_ / std::string(1, text::to_lower(anchored[0]));
    rest.remove_prefix(2);
  } else {
    std::error_code error;
    root = fs::current_path(error);
    if (error) return std::nullopt;
    inside_drive = false;
  }

  const std::vector<std::string_view> components = split_components(rest);
  std::vector<std::string> resolved;
  for (std::size_t i = 0; i < components.size(); ++i) {
    // Before a final separator even the last component is a folder's, and is trimmed by the folder
    // rule: "docs \" keeps its blank.
    const bool last = i + 1 == components.size() && !ends_in_separator;
    const std::string_view name = component_as_opened(components[i], last);
    // "..." loses a dot, but names no parent: no file or folder is called so.
    if ((name == "." || name == "..") && name != components[i]) return std::nullopt;
    if (name == ".") continue;
    if (name == "..") {
      // ".." is resolved on the names alone, without following links. On a drive, one too many is
      // dropped: "c:\a\..\..\docs" pops "a", ignores the second ".." and ends at "docs". Elsewhere
      // it is kept, so a relative path can leave the working directory, and a kept ".." is not
      // popped by the next.
      if (!resolved.empty() && resolved.back() != "..") {
        resolved.pop_back();
      } else if (!inside_drive) {
        resolved.emplace_back("..");
      }
      continue;
    }
    if (name.empty()) return std::nullopt;
    if (!match_case) {
      resolved.emplace_back(name);
      continue;
    }
    // The lookup folder is built from the spellings already found, so "docs\trip.txt" searches
    // "Docs" once that has matched.
    fs::path folder = root;
    for (const std::string& done : resolved) folder /= done;
    resolved.push_back(existing_spelling(folder, name));
  }
  if (names == Names::file && resolved.empty()) return std::nullopt;  // a drive or folder, never a file

  fs::path result = root;
  for (const std::string& part : resolved) result /= part;
  return result;
}

bool Drives::same_file(std::string_view a, std::string_view b) const {
  const std::optional<fs::path> first = host_path(a);
  const std::optional<fs::path> second = host_path(b);
  if (!first || !second) return false;
  std::error_code error;
  // Compares the files themselves, so two paths that reach one file through a link are the same.
  // It is false where either is missing, and the names then decide.
  if (fs::equivalent(*first, *second, error)) return true;
  // Not both there yet: the one folder, and names Windows would take for one.
  return same_name_ignoring_case(first->filename().string(), second->filename().string()) &&
         fs::equivalent(first->parent_path(), second->parent_path(), error);
}

std::string Drives::shown_address(std::string_view windows_path) {
  if (!windows_path.starts_with('/')) return std::string(windows_path);
  // One '/' between names, however many separators were typed or added.
  std::string shown;
  for (const char c : windows_path) {
    const bool separator = c == '/' || c == '\\';
    if (!separator) {
      shown.push_back(c);
    } else if (shown.empty() || shown.back() != '/') {
      shown.push_back('/');
    }
  }
  return shown;
}

}  // namespace inkwick::platform
