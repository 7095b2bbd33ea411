// The ledger file's format, as the writer (ledger_file.h) writes it and the
// reader (ledger_entries.h) reads it back: a four-line header, then one
// entry line per entry.
#pragma once

#include <cstddef>
#include <string_view>

namespace inkwick::storage {

/// A ledger's file is named by the ledger's name and this ending.
inline constexpr std::string_view kLedgerFileEnding = ".txt";

/// The title line, the header's first: the indent, the ledger's name, the end.
inline constexpr std::string_view kTitleIndent = "\t\t\t";
inline constexpr std::string_view kTitleEnd = " Inkwick";
/// The header's third line; its second and fourth are empty.
inline constexpr std::string_view kColumnHeader = "DATE\t\t\tDESCRIPTION\t\t\t\tAMOUNT";

/// An entry line: the date, the dot leader, the description and its dot
/// fill, then "$" and the amount.
/// A date as the entry dialogue checks it, "MM/DD/YY", is this long.
inline constexpr std::size_t kDateLength = 8;
/// The date field holds at most this many characters.
inline constexpr std::size_t kLongestDate = 9;
/// The date of an entry whose date question was answered with Enter alone.
inline constexpr std::string_view kNoDate = "...NA...";
/// What stands between the date and the description of every entry line.
inline constexpr std::string_view kDotLeader = "................";
/// The description field and its dot fill take this many characters, less
/// the amount's overflow, so that amounts line up. Characters, not bytes:
/// an accented description puts its amount in the same column as a plain one.
inline constexpr std::size_t kDescriptionColumnWidth = 40;

}  // namespace inkwick::storage
