// Reads arbitrary bytes as a ledger and exports them in every format. After
// every run: the entries are the same whether the text is read in one
// piece, byte by byte or in random pieces, each line's entry holds what the
// view adds for that line, and the amounts of each format add up exactly to
// the view's subtotal (see tests/support/export_check.h).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "support/export_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string faults =
      inkwick::testing::export_faults(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!faults.empty()) {
    std::fprintf(stderr, "%s", faults.c_str());
    std::abort();
  }
  return 0;
}
