#include "ledger/amount_scan.h"

#include <cstring>

namespace inkwick::ledger {

void AmountScanner::scan(std::string_view piece) {
  std::size_t at = 0;
  while (at < piece.size()) {
    if (copying_) {
      at = copy_amount(piece, at);
      continue;
    }
    const void* dollar = std::memchr(piece.data() + at, '$', piece.size() - at);
    if (dollar == nullptr) return;
    at = static_cast<std::size_t>(static_cast<const char*>(dollar) - piece.data()) + 1;
    copying_ = true;
    copied_ = 0;
  }
}

std::size_t AmountScanner::copy_amount(std::string_view piece, std::size_t at) {
  for (; at < piece.size(); ++at) {
    const char c = piece[at];
    if (c == '\n' || c == 'N') {
      // Neither can be a '$', so looking at it again finds nothing.
      end_amount();
      return at + 1;
    }
    text_[copied_++] = c;
    if (copied_ == text_.size()) {
      end_amount();
      return at + 1;
    }
  }
  return at;
}

void AmountScanner::end_amount() {
  copying_ = false;
  if (copied_ > 0) found_(std::string_view(text_.data(), copied_));
}

void AmountScanner::finish() {
  if (copying_) end_amount();
}

}  // namespace inkwick::ledger
