#include "storage/ledger_entries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "amounts/amount_scan.h"
#include "amounts/amount_value.h"
#include "amounts/subtotal.h"
#include "platform/text_mode.h"

namespace inkwick::storage {
namespace {

/// An entry with its views copied, so that it outlives the reader's call.
struct Read {
  DateKind date_kind;
  std::string iso_date, date_text, description;
  bool plain_description;
  bool has_amount;
  std::string amount, not_added;

  bool operator==(const Read&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Read& r) {
  return out << static_cast<int>(r.date_kind) << " [" << r.iso_date << "] [" << r.date_text << "] ["
             << r.description << "] " << r.plain_description << " " << r.has_amount << " [" << r.amount << "] [" << r.not_added << "]";
}

/// The entries of `text` handed to the reader in pieces of `piece_size`.
std::vector<Read> read_all(std::string_view text, std::size_t piece_size) {
  std::vector<Read> entries;
  LedgerEntryReader reader([&entries](const LedgerEntry& e) {
    entries.push_back({e.date_kind, std::string(e.iso_date), std::string(e.date_text), std::string(e.description),
                       e.plain_description, e.has_amount, std::string(e.amount), std::string(e.not_added)});
  });
  for (std::size_t at = 0; at < text.size(); at += piece_size) reader.read(text.substr(at, piece_size));
  reader.finish();
  return entries;
}

const std::string kLeader(16, '.');

/// The entries of a ledger's stored bytes read as such, in pieces of `piece_size`.
std::vector<Read> read_all_stored(std::string_view stored, std::size_t piece_size) {
  std::vector<Read> entries;
  LedgerEntryReader reader([&entries](const LedgerEntry& e) {
    entries.push_back({e.date_kind, std::string(e.iso_date), std::string(e.date_text), std::string(e.description),
                       e.plain_description, e.has_amount, std::string(e.amount), std::string(e.not_added)});
  });
  for (std::size_t at = 0; at < stored.size(); at += piece_size) reader.read_stored(stored.substr(at, piece_size));
  reader.finish_stored();
  return entries;
}

TEST(ReadDate, TwoDigitYearsFollowThePosixRuleAndOnlyCalendarDaysAreDates) {
  const struct {
    const char* text;
    bool is_date;
    int year, month, day;
  } kCases[] = {
      {"01/02/26", true, 2026, 1, 2},   {"12/31/68", true, 2068, 12, 31}, {"01/01/69", true, 1969, 1, 1},
      {"12/31/99", true, 1999, 12, 31}, {"02/29/00", true, 2000, 2, 29}, {"02/29/68", true, 2068, 2, 29},
      {"02/29/69", false, 0, 0, 0},     {"02/29/23", false, 0, 0, 0},     {"04/31/20", false, 0, 0, 0},
      {"00/10/10", false, 0, 0, 0},     {"13/01/01", false, 0, 0, 0},     {"01/00/01", false, 0, 0, 0},
      {"01/02/034", false, 0, 0, 0},    {"1/02/03", false, 0, 0, 0},      {"01-02-03", false, 0, 0, 0},
      {"...NA...", false, 0, 0, 0},
  };
  for (const auto& c : kCases) {
    CalendarDate date;
    EXPECT_EQ(read_date(c.text, date), c.is_date) << c.text;
    if (!c.is_date) continue;
    EXPECT_EQ(date.year, c.year) << c.text;
    EXPECT_EQ(date.month, c.month) << c.text;
    EXPECT_EQ(date.day, c.day) << c.text;
  }
}

TEST(LedgerEntryReader, SplitsEachLineAsTheEntryDialogueComposedIt) {
  const struct {
    std::string line;
    Read read;
  } kCases[] = {
      {"01/02/26" + kLeader + "Lunch.................................$12.50",
       {DateKind::dated, "2026-01-02", "01/02/26", "Lunch", true, true, "12.50", ""}},
      {"01/02/26" + kLeader + "Rent...............................$1234567.25",
       {DateKind::dated, "2026-01-02", "01/02/26", "Rent", true, true, "1234567.25", ""}},
      {"...NA..." + kLeader + "GAS.....................................NA",
       {DateKind::none, "2026-01-02", "", "GAS", true, false, "", "NA"}},
      {"13/45/99" + kLeader + "Dr.No...................................N.A.",
       {DateKind::not_a_date, "2026-01-02", "13/45/99", "Dr.No", true, false, "", "N.A."}},
      {"01/02/034" + kLeader + "Nine..................................$0.50",
       {DateKind::not_a_date, "2026-01-02", "01/02/034", "Nine", true, true, "0.50", ""}},
      {"1/2/3" + kLeader + "Short date............................$7.00",
       {DateKind::not_a_date, "2026-01-02", "1/2/3", "Short date", true, true, "7.00", ""}},
      // Amounts changed by hand are valued as the view values them.
      {"03/04/05" + kLeader + "Hand made.............................$0012.5",
       {DateKind::dated, "2005-03-04", "03/04/05", "Hand made", true, true, "12.50", ""}},
      {"03/04/05" + kLeader + "Exponent..............................$1e3",
       {DateKind::dated, "2005-03-04", "03/04/05", "Exponent", true, true, "1000.00", ""}},
      {"03/04/05" + kLeader + "Tiny..................................$1e-20",
       {DateKind::dated, "2005-03-04", "03/04/05", "Tiny", true, true, "0.00000000000000000001", ""}},
      {"03/04/05" + kLeader + "Refund................................$-3",
       {DateKind::dated, "2005-03-04", "03/04/05", "Refund", true, true, "-3.00", ""}},
      {"03/04/05" + kLeader + "Words.................................$abc",
       {DateKind::dated, "2005-03-04", "03/04/05", "Words", true, true, "0.00", ""}},
      // An amount runs to the line end: a '$' after another is part of it.
      {"03/04/05" + kLeader + "Two...................................$1.25 and then $2.5",
       {DateKind::dated, "2005-03-04", "03/04/05", "Two", true, true, "1.25", ""}},
      {"03/04/05" + kLeader + "Close.................................$1.25 and $2.5",
       {DateKind::dated, "2005-03-04", "03/04/05", "Close", true, true, "1.25", ""}},
      {"03/04/05" + kLeader + "Joined................................$5$6",
       {DateKind::dated, "2005-03-04", "03/04/05", "Joined", true, true, "5.00", ""}},
      {"03/04/05" + kLeader + "Absurd................................$1e99",
       {DateKind::dated, "2005-03-04", "03/04/05", "Absurd", true, false, "", "$1e99"}},
      {"03/04/05" + kLeader + "Half..................................$1e99 ........ $2",
       {DateKind::dated, "2005-03-04", "03/04/05", "Half", true, false, "", "$1e99 ........ $2"}},
      {"lunch $4.10", {DateKind::none, "2005-03-04", "", "lunch ", true, true, "4.10", ""}},
  };
  std::string text = "01/02/26" + kLeader + "First.................................$1.00\n";
  for (const auto& c : kCases) {
    const std::vector<Read> entries = read_all(text + c.line + "\n", 4096);
    ASSERT_EQ(entries.size(), 2U) << c.line;
    EXPECT_EQ(entries[1], c.read) << c.line;
    // The next case's date carries on from this one's, as in a ledger.
    if (c.read.date_kind == DateKind::dated) text = c.line.substr(0, 24) + "First...$1.00\n";
  }
}

TEST(LedgerEntryReader, LeavesOutTheHeadingAndEmptyLinesUnlessTheyHoldAnAmount) {
  const std::string text =
      "\t\t\tTrip Inkwick\n\nDATE\t\t\tDESCRIPTION\t\t\t\tAMOUNT\n\n \t\n"
      "\t\t\tOdd $2 Inkwick\n";
  const std::vector<Read> entries = read_all(text, 4096);
  ASSERT_EQ(entries.size(), 1U);
  EXPECT_EQ(entries[0].amount, "2.00");
}

/// A ledger with every kind of line, long lines among them.
std::string varied_ledger() {
  std::string text = "\t\t\tTrip Inkwick\n\nDATE\t\t\tDESCRIPTION\t\t\t\tAMOUNT\n\n";
  const char* const kAmounts[] = {"12.50", "0.01", "NA", "1e99", "7", "-2.5", "1e3", "99999.99", "N", "$3"};
  for (int i = 0; i < 300; ++i) {
    const std::string amount = kAmounts[i % 10];
    text += (i % 7 == 0 ? std::string("...NA...") : "0" + std::to_string(i % 9 + 1) + "/1" + std::to_string(i % 10) +
                                                         "/2" + std::to_string(i % 10)) +
            kLeader + "Entry " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 50), '.') +
            (amount[0] == 'N' ? "" : "$") + amount + (i % 37 == 0 ? std::string(5000, 'x') + "$4.25" : "") + "\n";
  }
  return text;
}

TEST(LedgerEntryReader, ReadsTheSameEntriesWhereverThePiecesEnd) {
  const std::string text = varied_ledger();
  const std::vector<Read> whole = read_all(text, text.size());
  ASSERT_EQ(whole.size(), 300U);
  for (const std::size_t size : {1U, 2U, 3U, 7U, 16U, 64U, 1000U, 4095U, 4096U, 4097U}) {
    const std::vector<Read> pieces = read_all(text, size);
    ASSERT_EQ(pieces.size(), whole.size()) << size;
    for (std::size_t i = 0; i < whole.size(); ++i) EXPECT_EQ(pieces[i], whole[i]) << size << " " << i;
  }
}

// A line of more than 4 KiB is read up to one length wherever the pieces of
// the text end, and never cut inside a character.
TEST(LedgerEntryReader, ReadsTheSameFirstBytesOfALongLineWhereverThePiecesEnd) {
  const std::string kEuro = "\xE2\x82\xAC";  // three bytes in UTF-8
  const std::string kLatin1 = "\xE9";
  const struct {
    std::string description, amount;
    std::size_t description_size;
  } kCases[] = {
      {std::string(5000, 'x'), "$2.50", 4096 - 24},
      // The description starts at byte 24 of the line.
      {std::string(4069, 'x') + kEuro + std::string(900, 'x'), "$2.50", 4096 - 24},  // the euro ends the 4 KiB
      {std::string(4070, 'x') + kEuro + std::string(900, 'x'), "$2.50", 4096 - 26},  // cut before the euro
      {std::string(4071, 'x') + kEuro + std::string(900, 'x'), "$2.50", 4096 - 25},
      {std::string(4072, 'x') + kEuro + std::string(900, 'x'), "$2.50", 4096 - 24},
      {std::string(4070, 'x') + kLatin1 + std::string(900, 'x'), "$2.50", 4096 - 24 + 2},  // becomes U+FFFD
      {"Left out", "$1e99 " + std::string(6000, '9') + " $3", 8},
      {std::string(4100, 'y'), "NA", 4096 - 24},
  };
  for (const auto& c : kCases) {
    const std::string text = "01/02/26" + kLeader + c.description + "...." + c.amount + "\n" + "01/03/26" + kLeader +
                             "Next" + "....$1.00\n";
    const std::vector<Read> whole = read_all(text, text.size());
    ASSERT_EQ(whole.size(), 2U);
    EXPECT_EQ(whole[0].description.size(), c.description_size) << c.amount;
    EXPECT_EQ(whole[0].description.find("\xEF\xBF\xBD"), c.description.find(kLatin1) == std::string::npos
                                                             ? std::string::npos
                                                             : 4070U);
    EXPECT_LE(whole[0].not_added.size(), 4096U);
    for (const std::size_t size : {1U, 13U, 4000U, 4095U, 4096U, 4097U, 4100U, 4121U}) {
      const std::vector<Read> pieces = read_all(text, size);
      EXPECT_EQ(pieces, whole) << size << " " << c.amount;
    }
  }
}

// Lines the entry dialogue writes are read on a quick path when they stand
// whole in a piece; handed over one character at a time they take the
// general path. Both must read every line alike, down to the last field,
// above all the lines that look almost like the dialogue's own.
TEST(LedgerEntryReader, LinesAlmostAsTheDialogueWritesThemReadAsAnyOther) {
  const auto line = [](std::string date, std::string description, std::size_t fill, std::string amount) {
    return date + kLeader + description + std::string(fill, '.') + amount;
  };
  const std::vector<std::string> kLines = {
      line("01/02/26", "Lunch", 35, "$12.50"),
      line("02/29/00", "", 40, "$0.50"),
      line("12/31/99", std::string(39, 'x'), 1, "$99999999999.99"),
      line("03/04/05", "Dr.", 37, "$1.00"),          // the description's own dots join the fill
      line("03/04/05", "Long by hand " + std::string(60, 'y'), 3, "$7.25"),
      line("03/04/05", "Fill by hand", 70, "$7.25"),
      line("03/04/05", "A$B", 37, "$7.25"),          // the first '$' starts the amount
      line("03/04/05", "Comma, \"quote\" and \\", 10, "$3.00"),
      line("03/04/05", "Tab\tand\rreturn", 20, "$3.00"),
      line("03/04/05", "Caf\xC3\xA9 cr\xC3\xA8me", 26, "$4.50"),
      line("03/04/05", "Caf\xE9 Latin-1", 26, "$4.50"),
      line("03/04/05", "Lunch", 35, "$00.50"),
      line("03/04/05", "Lunch", 35, "$012.50"),
      line("03/04/05", "Lunch", 35, "$0.5"),
      line("03/04/05", "Lunch", 35, "$12.5"),
      line("03/04/05", "Lunch", 35, "$12.500"),
      line("03/04/05", "Lunch", 35, "$.50"),
      line("03/04/05", "Lunch", 35, "$12."),
      line("03/04/05", "Lunch", 35, "$12.50N"),
      line("03/04/05", "Lunch", 35, "$12.50 "),
      line("03/04/05", "Lunch", 35, "$12.50$3"),
      line("03/04/05", "Lunch", 35, "$12.5a"),
      line("03/04/05", "Lunch", 35, "$"),
      line("03/04/05", "Lunch", 35, "NA"),
      line("13/04/05", "Not a date", 30, "$1.00"),
      line("02/29/01", "Not a day", 31, "$1.00"),
      line("...NA...", "No date", 33, "$1.00"),
      "03/04/05" + std::string(15, '.') + "Short leader....$1.00",
      "03/04/05" + kLeader + "$1.00",
  };
  std::string text;
  for (const std::string& l : kLines) text += l + "\n";
  text += line("03/04/05", "Last, without its line end", 14, "$1.00");
  const std::vector<Read> quick = read_all(text, text.size());
  const std::vector<Read> general = read_all(text, 1);
  ASSERT_EQ(quick.size(), kLines.size() + 1);
  ASSERT_EQ(general.size(), quick.size());
  for (std::size_t i = 0; i < quick.size(); ++i) EXPECT_EQ(quick[i], general[i]) << (i < kLines.size() ? kLines[i] : "last");
  EXPECT_EQ(quick[0], (Read{DateKind::dated, "2026-01-02", "01/02/26", "Lunch", true, true, "12.50", ""}));
  EXPECT_FALSE(quick[7].plain_description);
  EXPECT_EQ(quick[7].description, "Comma, \"quote\" and \\");
}

// Stored bytes are read as the whole-file loader hands on their text: only a
// '\r' right before a '\n' goes, a '\r' at the end of a piece waits for the
// next, and a last line without its line end gets one.
TEST(LedgerEntryReader, ReadsStoredBytesAsTheirTextWhereverThePiecesEnd) {
  const std::string lunch = "01/02/26" + kLeader + "Lunch" + std::string(35, '.') + "$12.50";
  const std::vector<std::string> kStored = {
      "\t\t\tTrip Inkwick\r\n\r\nDATE\t\t\tDESCRIPTION\t\t\t\tAMOUNT\r\n\r\n" + lunch + "\r\n" + lunch + "\r\n",
      lunch + "\n" + lunch + "\r\n" + lunch,      // a bare line feed, and no line end at the end
      lunch + "\r\r\n" + lunch + "\r",             // a '\r' before the "\r\n", and one at the very end
      lunch + "\rx\r\n" + "\r\n\r\r\n" + lunch + "\r\n\r",  // lone ones inside and after lines
      "01/02/26" + kLeader + "Tab\tand\rreturn" + std::string(20, '.') + "$3.00\r\n" + lunch + "\r\n",
      lunch + "N\r\n" + lunch + "$1\r\n" + "by hand $2\r\n" + lunch + " \r\n",
      "\r", "\r\n", "\n", "",
  };
  for (const std::string& stored : kStored) {
    std::string text = stored;
    text.resize(platform::drop_carriage_returns_before_line_feeds(text));
    if (!text.empty() && text.back() != '\n') text.push_back('\n');
    const std::vector<Read> expected = read_all(text, text.size());
    for (std::size_t size = 1; size <= stored.size() + 1; ++size) {
      EXPECT_EQ(read_all_stored(stored, size), expected) << ::testing::PrintToString(stored) << " in pieces of " << size;
    }
  }
}

/// The view's subtotal of `text`.
amounts::Subtotal view_subtotal(std::string_view text) {
  amounts::Subtotal view;
  amounts::AmountScanner scanner(amounts::AmountAdder{view});
  scanner.scan(text);
  scanner.finish();
  return view;
}

// An amount of a line is exported exactly as the view adds it, on the quick
// path (the line whole in a piece) and the general one (byte by byte); one
// the view leaves out is left out and noted.
TEST(LedgerEntryReader, ExportsEachLongAmountAsTheViewAddsIt) {
  const std::string k30(30, '9');
  const std::string k31 = "1" + std::string(30, '0');
  const struct {
    std::string amount;
    bool added;
    std::string exported;
  } kCases[] = {
      {"1234567890123456789", true, "1234567890123456789.00"},  // what the dialogue writes for 19 digits
      {"1234567890123456789.00", true, "1234567890123456789.00"},
      {"12345678901234567890", true, "12345678901234567890.00"},
      {"123456789012345678.5", true, "123456789012345678.50"},
      {"999999999999999999.99", true, "999999999999999999.99"},
      {"-12345678901234567890.5", true, "-12345678901234567890.50"},
      {k30 + ".99", true, k30 + ".99"},
      {k30, true, k30 + ".00"},
      {k31 + ".00", false, ""},
      {k31, false, ""},
      {"1" + std::string(71, '1'), false, ""},
      {"7" + std::string(72, '7'), false, ""},
      {"1" + std::string(72, '0') + ".00", false, ""},
      {"0." + std::string(29, '0') + "1", true, "0." + std::string(29, '0') + "1"},
      {"0." + std::string(30, '0') + "1", false, ""},
      {"1e29", true, "1" + std::string(29, '0') + ".00"},
      {"1e30", false, ""},
      {"1.5e-29", true, "0." + std::string(28, '0') + "15"},
      {"1.5e-30", false, ""},
  };
  for (const auto& c : kCases) {
    const std::string line = "03/04/05" + kLeader + "Long" + std::string(36, '.') + "$" + c.amount + "\n";
    const Read expected{DateKind::dated, "2005-03-04", "03/04/05", "Long", true, c.added, c.exported,
                        c.added ? "" : "$" + c.amount};
    const std::vector<Read> quick = read_all(line, line.size());
    const std::vector<Read> general = read_all(line, 1);
    ASSERT_EQ(quick.size(), 1U) << c.amount;
    EXPECT_EQ(quick[0], expected) << c.amount;
    EXPECT_EQ(general, quick) << c.amount;
    const amounts::Subtotal view = view_subtotal(line);
    EXPECT_EQ(view.left_out(), c.added ? 0U : 1U) << c.amount;
    if (c.added) {
      EXPECT_EQ(view_subtotal("$" + c.exported).text(), view.text()) << c.amount;
    }
  }
}

TEST(LedgerEntryReader, TheEntriesAmountsAddUpToTheViewsSubtotal) {
  const std::string text = varied_ledger();
  amounts::Subtotal view;
  amounts::AmountScanner scanner(amounts::AmountAdder{view});
  scanner.scan(text);
  scanner.finish();

  amounts::Subtotal exported;
  for (const Read& entry : read_all(text, 333)) {
    if (!entry.has_amount) continue;
    exported.add(amounts::amount_value(entry.amount));
  }
  EXPECT_GT(view.left_out(), 0U);
  EXPECT_EQ(exported.left_out(), 0U);
  EXPECT_EQ(exported.text(), view.text());
}

}  // namespace
}  // namespace inkwick::storage
