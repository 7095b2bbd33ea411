#include "platform/unfinished_change.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace inkwick::platform {
namespace {

/// The seal found at the end of `file`, read as the program reads it.
std::optional<UnfinishedChange> seal_of_file(const std::string& file) {
  const std::size_t end = std::min(file.size(), kLongestSeal);
  return seal_at_end(std::string_view(file).substr(file.size() - end), file.size());
}

TEST(UnfinishedChange, TheSealIsFoundAfterAnyLedger) {
  const std::string kLedgers[] = {
      "",
      "no line end",
      "Trip\r\n01/02/26....Lunch....$12.50\r\n",
      // A ledger that holds the seal's words, and one that ends in a seal of its own.
      "inkwick unfinished change 0 0 0\n",
      "x\r\n" + seal_of({2, 0xABC, 5}),
      std::string(300, '.'),
  };
  const UnfinishedChange kChanges[] = {{0, 0, 0}, {0, 0xFFFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF}, {0, 0x0123456789ABCDEF, 42}};
  for (const std::string& ledger : kLedgers) {
    for (UnfinishedChange change : kChanges) {
      change.size = ledger.size();
      const std::string seal = seal_of(change);
      ASSERT_LE(seal.size(), kLongestSeal);
      const std::optional<UnfinishedChange> found = seal_of_file(ledger + seal);
      ASSERT_TRUE(found) << ledger;
      EXPECT_EQ(found->size, change.size);
      EXPECT_EQ(found->check, change.check);
      EXPECT_EQ(found->ledger, change.ledger);
    }
  }
}

// A seal cut short, or anything after or instead of one, tells of no change:
// the new ledger may not be whole.
TEST(UnfinishedChange, NoPartOfASealIsTakenForOne) {
  const std::string ledger = "Trip\r\n01/02/26....Lunch....$12.50\r\n";
  const std::string sealed = ledger + seal_of({ledger.size(), 0x1234, 77});
  for (std::size_t cut = 0; cut < sealed.size(); ++cut) {
    EXPECT_FALSE(seal_of_file(sealed.substr(0, cut))) << cut;
  }
  const std::string kNotSeals[] = {
      sealed + "\n",
      sealed + seal_of({ledger.size(), 0x1234, 77}),                   // a second seal: the size no longer fits
      "x" + sealed,                                                     // a byte more before the seal
      sealed.substr(1),                                                 // a byte fewer
      ledger + "inkwick unfinished change 35 1234 4d\r\n",             // "\r\n"
      ledger + "inkwick unfinished change +35 1234 4d\n",
      ledger + "inkwick unfinished change 35 -1234 4d\n",
      ledger + "inkwick unfinished change 35 1234\n",
      ledger + "inkwick unfinished change 35 1234 4d 0\n",
      ledger + "inkwick unfinished change 35 10000000000000000 4d\n",  // more than 64 bits
      ledger + "inkwick unfinished change 99999999999999999999 1 1\n",
  };
  for (const std::string& file : kNotSeals) EXPECT_FALSE(seal_of_file(file)) << file;
}

TEST(UnfinishedChange, ItsNameIsNoLedgerName) {
  EXPECT_EQ(unfinished_change_name("trip.txt"), ".trip.txt.unfinished");
  EXPECT_FALSE(unfinished_change_name("trip.txt").ends_with(".txt"));
}

}  // namespace
}  // namespace inkwick::platform
