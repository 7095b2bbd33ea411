// Texts the program prints and writes, as tests expect them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace inkwick::testing {

/// Numbered errors as the program shows them (the fourth has a colon).
inline const std::string kError1 = "Error #1. Inform Dorvan. Press enter.\n";
inline const std::string kError2 =
    "Error #2. Check your address. If your address is correct inform Dorvan. Press enter.\n";
inline const std::string kError3 = "Error #3. Inform Dorvan. Press enter.\n";
inline const std::string kError4 = "Error #4: Inform Dorvan. Press enter.\n";
inline const std::string kError5 = "Error #5. Inform Dorvan. Press enter.\n";
inline const std::string kError6 = "Error #6. Inform Dorvan. Press enter.\n";

/// The questions of starting a new ledger.
inline const std::string kNamePrompt = "\nWhat do you want to name this inkwick? \n(less than 30 characters): ";
inline const std::string kFolderPrompt =
    "\nEnter the address of the folder where you want to save this inkwick \n(starts with C:\\): \n";
inline const std::string kSavedHere = "\n\tHere is where your inkwick will be saved...\n";
inline const std::string kAddressCorrect = "\nIs this address correct? (Y/N): ";
inline const std::string kEntryOffer = "\nWould you like to add a new entry to your new inkwick? (Y/N): ";

/// The four heading lines of a new ledger named `name`, "\n"-ended as the
/// program reads and shows them: only a first letter 'a' to 'z' is
/// upper-cased in the title.
inline std::string ledger_header(std::string name) {
  if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 'a' + 'A');
  return "\t\t\t" + name + " Inkwick\n\nDATE\t\t\tDESCRIPTION\t\t\t\tAMOUNT\n\n";
}

/// The same heading as a ledger file holds it: every line ends in "\r\n".
inline std::string ledger_header_bytes(const std::string& name) {
  std::string bytes;
  for (const char c : ledger_header(name)) {
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  return bytes;
}

/// An entry line as the entry dialogue writes it, "\n"-ended: the date, the
/// dot leader, the description and its dot fill, '$' and the amount. The
/// description and its fill take 40 characters, counted as the dialogue
/// counts them ("\xC3\xA9" is one), less what the amount has beyond 6; an
/// amount that begins with 'N' ("NA") has no '$'.
inline std::string entry(const std::string& date, const std::string& description, const std::string& amount) {
  std::size_t characters = 0;
  for (const char c : description) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
  }
  const bool dollar = amount.empty() || amount[0] != 'N';
  const std::size_t overflow = dollar && amount.size() > 6 ? amount.size() - 6 : 0;
  const std::size_t fill = characters + overflow < 40 ? 40 - characters - overflow : 0;
  return date + std::string(16, '.') + description + std::string(fill, '.') + (dollar ? "$" : "") + amount + "\n";
}

/// Cents as the subtotal prints them: "-12.3" for -1230, "3" for 300.
inline std::string cents_text(std::int64_t cents) {
  const auto whole = static_cast<std::uint64_t>(cents < 0 ? -cents : cents);
  std::string text = std::to_string(whole / 100);
  const std::uint64_t rest = whole % 100;
  if (rest != 0) text += "." + std::to_string(rest / 10) + (rest % 10 != 0 ? std::to_string(rest % 10) : "");
  return (cents < 0 ? "-" : "") + text;
}

/// The "\n"-ended lines of `text`, without their line ends.
inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace inkwick::testing
