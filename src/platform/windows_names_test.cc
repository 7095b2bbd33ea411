/*
 * Checks name faults, drive anchoring and component trimming with tables of inputs and expected
 * results. Each row passes through one function, and EXPECT_EQ lets later rows run after a
 * failure, with the row's input in the message. Rows sit close to both sides of a rule, so a rule
 * that grows or shrinks by one case shows up.
 */
#include "platform/windows_names.h"

#include <gtest/gtest.h>

#include <string>

namespace inkwick::platform {
namespace {

// "com0" has a digit outside 1 to 9, "lpt10" is one character too long and "console" merely begins
// like a device. "a\x1f" holds the highest control character, 31. A final dot or blank is no fault
// in itself, but "con." still names a device because the part before the dot decides.
TEST(NameFault, TellsWhatKeepsATypedNameFromBeingAWindowsFile) {
  struct Case {
    const char* name;
    NameFault fault;
  };
  for (const Case& c : {
           Case{"Trip", NameFault::none},
           Case{"", NameFault::none},
           Case{"console", NameFault::none},
           Case{"com0", NameFault::none},
           Case{"lpt10", NameFault::none},
           Case{".trip", NameFault::none},
           Case{"trip.2006", NameFault::none},
           Case{"CON", NameFault::device_name},
           Case{"nul.txt", NameFault::device_name},
           Case{"Com9", NameFault::device_name},
           Case{"lpt1.old.txt", NameFault::device_name},
           Case{"aux ", NameFault::device_name},
           Case{"a<b", NameFault::forbidden_character},
           Case{"a>b", NameFault::forbidden_character},
           Case{"a:b", NameFault::forbidden_character},
           Case{"a\"b", NameFault::forbidden_character},
           Case{"a/b", NameFault::forbidden_character},
           Case{"a\\b", NameFault::forbidden_character},
           Case{"a|b", NameFault::forbidden_character},
           Case{"a?b", NameFault::forbidden_character},
           Case{"a*b", NameFault::forbidden_character},
           Case{"a\x1f", NameFault::forbidden_character},
           Case{"trip.", NameFault::none},
           Case{"trip ", NameFault::none},
           Case{".", NameFault::none},
           Case{" ", NameFault::none},
           Case{"con.", NameFault::device_name},
       }) {
    EXPECT_EQ(name_fault(c.name), c.fault) << c.name;
  }
}

// "c:" has nothing after the colon and still gains its root. "/Ledgers/x.txt" gets just "C:" in
// front, so its slashes stay. "1:x.txt" has no drive letter and "Ledgers\\x.txt" no leading
// separator, so both come back unchanged.
TEST(AnchoredAtDriveRoot, AddressesWithoutADriveOrARootStartAtTheRoot) {
  struct Case {
    const char* typed;
    const char* anchored;
  };
  for (const Case& c : {
           Case{"C:\\Ledgers\\x.txt", "C:\\Ledgers\\x.txt"},
           Case{"d:/ledgers/x.txt", "d:/ledgers/x.txt"},
           Case{"C:Ledgers\\x.txt", "C:\\Ledgers\\x.txt"},
           Case{"e:x.txt", "e:\\x.txt"},
           Case{"c:", "c:\\"},
           Case{"\\Ledgers\\x.txt", "C:\\Ledgers\\x.txt"},
           Case{"/Ledgers/x.txt", "C:/Ledgers/x.txt"},
           Case{"\\", "C:\\"},
           Case{"Ledgers\\x.txt", "Ledgers\\x.txt"},
           Case{"\\\\server\\share\\x.txt", "\\\\server\\share\\x.txt"},
           Case{"1:x.txt", "1:x.txt"},
       }) {
    EXPECT_EQ(anchored_at_drive_root(c.typed), c.anchored) << c.typed;
  }
}

TEST(ComponentAsOpened, TheLastLosesEveryTrailingDotAndBlankAnyOtherOneDot) {
  struct Case {
    const char* component;
    bool last;
    const char* opened;
  };
  // In "docs. " the last character is a blank, so a component in the middle loses nothing. As a
  // last component, "trip.txt. . " loses four characters.
  for (const Case& c : {
           Case{"docs.", false, "docs"},
           Case{"docs..", false, "docs."},
           Case{"docs ", false, "docs "},
           Case{"docs. ", false, "docs. "},
           Case{"trip.txt. . ", true, "trip.txt"},
           Case{"trip ", true, "trip"},
           Case{".", false, "."},
           Case{"..", true, ".."},
       }) {
    // The brackets make blanks at the end visible in a failure message.
    EXPECT_EQ(component_as_opened(c.component, c.last), c.opened) << '[' << c.component << "] " << c.last;
  }
}

}  // namespace
}  // namespace inkwick::platform
