// The account each ledger books its expenses to in the journal and
// beancount exports: one account per ledger under expenses, named after the
// ledger within what each format allows in an account's name, so that
// ledgers exported into one file stay apart.
#pragma once

#include <string>
#include <string_view>

namespace inkwick::cli {

/// A ledger's name as its full address gives it: the file's name without
/// its ".txt" (any case). "C:\Ledgers\Trip.txt" is "Trip".
std::string_view ledger_name_of(std::string_view full_address);

/// "expenses:NAME". A journal's account name ends at two blanks or a tab,
/// its parts are parted by ':' and a ';' starts a comment: so a tab is a
/// blank, a run of blanks one blank, blanks at either end are dropped, and
/// ':' and ';' become '-'. Bytes that are not UTF-8 become U+FFFD. An empty
/// name is "ledger".
std::string journal_account_for(std::string_view ledger_name);

/// "Expenses:NAME". A part of a beancount account's name holds letters,
/// digits and '-' and begins with a capital or a digit: so every other
/// character is '-' (a run of them one '-', none at either end), a first
/// letter a to z becomes a capital, and a name that would begin otherwise,
/// or be empty, gets "Ledger-" before it. Letters beyond ASCII stay as they
/// are; bytes that are not UTF-8 become U+FFFD.
std::string beancount_account_for(std::string_view ledger_name);

}  // namespace inkwick::cli
