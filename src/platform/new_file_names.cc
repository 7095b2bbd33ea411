/*
 * Builds and takes apart the names that new files bear while they are written. The reader accepts
 * just the spelling the writer gives, so a file with a merely similar name is not taken for one of
 * the program's own.
 */
#include "platform/new_file_names.h"

#include <charconv>
#include <limits>

namespace inkwick::platform {
namespace {

constexpr std::string_view kStart = ".inkwick-";
constexpr char kBetween = '-';
constexpr std::string_view kEnd = ".new";
/// Process ids fit in 32 bits on every host the program runs on.
constexpr unsigned long kLargestProcess = std::numeric_limits<unsigned int>::max();

/// The decimal number `digits` holds whole, without sign or leading zero.
std::optional<unsigned long> number_in(std::string_view digits) {
  // std::to_string writes no leading zero, so "07" cannot come from new_file_name.
  if (digits.empty() || (digits.size() > 1 && digits.front() == '0')) return std::nullopt;
  unsigned long value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Digits must fill the whole piece: in "1-2-3" the count is "2-3", where parsing stops at the
  // '-'.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

}  // namespace

std::string new_file_name(unsigned long process, unsigned long count) {
  std::string name(kStart);
  name.append(std::to_string(process));
  name.push_back(kBetween);
  name.append(std::to_string(count));
  name.append(kEnd);
  return name;
}

std::optional<unsigned long> maker_of_new_file(std::string_view name) {
  if (!name.starts_with(kStart) || !name.ends_with(kEnd)) return std::nullopt;
  // kStart ends in '-' and kEnd begins with '.', so the two cannot overlap, and both cuts stay
  // within the name.
  name.remove_prefix(kStart.size());
  name.remove_suffix(kEnd.size());
  const std::size_t between = name.find(kBetween);
  if (between == std::string_view::npos) return std::nullopt;
  const std::optional<unsigned long> process = number_in(name.substr(0, between));
  if (!process || !number_in(name.substr(between + 1))) return std::nullopt;
  if (*process == 0 || *process > kLargestProcess) return std::nullopt;
  return process;
}

}  // namespace inkwick::platform
