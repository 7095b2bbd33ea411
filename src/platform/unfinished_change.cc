#include "platform/unfinished_change.h"

#include <charconv>

namespace inkwick::platform {
namespace {

constexpr std::string_view kNamePrefix = ".";
constexpr std::string_view kNameSuffix = ".unfinished";
/// The seal: this, then the size in decimal, the check value and the ledger's
/// number in hexadecimal, one space apart, and a line feed.
constexpr std::string_view kSealStart = "inkwick unfinished change ";

std::string hexadecimal(std::uint64_t value) {
  char digits[16];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value, 16);
  return {digits, end};
}

/// Reads a number in `base` and the character after it from the front of
/// `text`.
bool take_number(std::string_view& text, char after, std::uint64_t& number, int base) {
  if (text.empty() || text.front() == '+' || text.front() == '-') return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number, base);
  if (error != std::errc() || end == text.data() + text.size() || *end != after) return false;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()) + 1);
  return true;
}

}  // namespace

std::string unfinished_change_name(std::string_view file_name) {
  std::string name(kNamePrefix);
  name.append(file_name).append(kNameSuffix);
  return name;
}

std::string seal_of(const UnfinishedChange& change) {
  std::string seal(kSealStart);
  seal.append(std::to_string(change.size)).push_back(' ');
  seal.append(hexadecimal(change.check)).push_back(' ');
  seal.append(hexadecimal(change.ledger)).push_back('\n');
  return seal;
}

std::optional<UnfinishedChange> seal_at_end(std::string_view end, std::uint64_t file_size) {
  if (end.size() > file_size) return std::nullopt;
  // The new ledger may hold the seal's words too: the seal is the last of them.
  const std::size_t start = end.rfind(kSealStart);
  if (start == std::string_view::npos) return std::nullopt;
  std::string_view fields = end.substr(start + kSealStart.size());
  UnfinishedChange change;
  if (!take_number(fields, ' ', change.size, 10) || !take_number(fields, ' ', change.check, 16) ||
      !take_number(fields, '\n', change.ledger, 16) || !fields.empty()) {
    return std::nullopt;
  }
  if (change.size != file_size - end.size() + start) return std::nullopt;
  return change;
}

}  // namespace inkwick::platform
