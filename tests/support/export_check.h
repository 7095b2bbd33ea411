// Checks the export of any ledger text against the view's reading of the
// same text: the entries are the same however the text comes in pieces, and
// the amounts each format writes add up exactly to the view's subtotal.
// Used by the export fuzzer and its regression tests.
#pragma once

#include <string>
#include <string_view>

namespace inkwick::testing {

/// What is wrong with the export of `ledger_text`, one line per fault; empty
/// when nothing is. The random pieces it is read in are chosen by the text
/// itself, so that a failure comes again.
std::string export_faults(std::string_view ledger_text);

}  // namespace inkwick::testing
