/*
 * Judges and adjusts Windows path text by its characters alone, without asking a file system. The
 * tests for forbidden characters and device names are the base: one function applies them to a
 * single name, another to the components of a whole path. Trimming functions return views into the
 * caller's text, which must outlive them, while anchoring returns a string of its own.
 */
#include "platform/windows_names.h"

#include <array>

#include "text/ascii.h"

namespace inkwick::platform {
namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

}  // namespace

bool has_drive_prefix(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'a' && path[0] <= 'z') || (path[0] >= 'A' && path[0] <= 'Z'));
}

bool is_forbidden_in_name(char c) {
  // Where char is signed, a UTF-8 byte such as 0xC3 would be -61 and pass for a control character
  // without this cast.
  const auto byte = static_cast<unsigned char>(c);
  if (byte < 32) return true;
  switch (c) {
    case '<': case '>': case ':': case '"': case '/': case '\\': case '|': case '?': case '*':
      return true;
    default:
      return false;
  }
}

bool is_device_name(std::string_view name) {
  // Cutting at the first dot, not the last, turns "lpt1.old.txt" into "lpt1". Without a dot the
  // whole name stays.
  std::string_view base = name.substr(0, name.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  static constexpr std::array<std::string_view, 4> kPlain = {"CON", "PRN", "AUX", "NUL"};
  for (std::string_view device : kPlain) {
    if (text::equal_ignoring_case(base, device)) return true;
  }
  if (base.size() == 4 && base[3] >= '1' && base[3] <= '9') {
    const std::string_view stem = base.substr(0, 3);
    return text::equal_ignoring_case(stem, "COM") || text::equal_ignoring_case(stem, "LPT");
  }
  return false;
}

std::string_view without_trailing_dots_and_blanks(std::string_view name) {
  // Trimming would leave nothing of these two, which have a meaning of their own in a path.
  if (name == "." || name == "..") return name;
  while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.remove_suffix(1);
  return name;
}

std::string_view component_as_opened(std::string_view component, bool last) {
  if (component == "." || component == "..") return component;
  if (last) return without_trailing_dots_and_blanks(component);
  if (!component.empty() && component.back() == '.') component.remove_suffix(1);
  return component;
}

// A forbidden character is reported before a device name, so "con.a?b" gives forbidden_character.
// An empty name has no fault here; a caller that needs a name must test for that itself.
NameFault name_fault(std::string_view name) {
  for (char c : name) {
    if (is_forbidden_in_name(c)) return NameFault::forbidden_character;
  }
  if (is_device_name(name)) return NameFault::device_name;
  return NameFault::none;
}

std::string anchored_at_drive_root(std::string_view path) {
  if (has_drive_prefix(path)) {
    if (path.size() > 2 && is_separator(path[2])) return std::string(path);
    return std::string(path.substr(0, 2)) + "\\" + std::string(path.substr(2));
  }
  // A network address also begins with a separator and would wrongly gain a drive without the
  // second test.
  if (!path.empty() && is_separator(path.front()) && !is_network_or_device_address(path)) {
    return "C:" + std::string(path);
  }
  return std::string(path);
}

bool is_network_or_device_address(std::string_view path) {
  return path.size() >= 2 && is_separator(path[0]) && is_separator(path[1]);
}

bool has_openable_names(std::string_view path) {
  // The drive's colon is forbidden in a name, so it must go before the components are tested.
  if (has_drive_prefix(path)) path.remove_prefix(2);
  std::size_t start = 0;
  // A path that ends in a separator has an empty last component, which is accepted. For the last
  // component end is path.size(), so start becomes one more and the loop stops.
  while (start <= path.size()) {
    std::size_t end = path.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view component = path.substr(start, end - start);
    if (component != "." && component != "..") {
      for (char c : component) {
        if (is_forbidden_in_name(c)) return false;
      }
      if (!component.empty() && is_device_name(without_trailing_dots_and_blanks(component))) return false;
    }
    start = end + 1;
  }
  return true;
}

}  // namespace inkwick::platform
