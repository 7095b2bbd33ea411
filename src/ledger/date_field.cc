#include "ledger/date_field.h"

#include <algorithm>
#include <string_view>

namespace inkwick::ledger {
namespace {

constexpr std::string_view kMissedSlash = "Error: You missed a slash.\n";
constexpr std::string_view kNotANumber = "Error: You did not use a number\n";

/// The positions of MM/DD/YY that are checked; the ninth character is not.
constexpr std::size_t kCheckedPositions = 8;

bool is_slash_position(std::size_t i) { return i == 2 || i == 5; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void DateField::write(std::string_view answer) {
  const std::size_t length = std::min(answer.size(), kCapacity);
  std::copy_n(answer.begin(), length, cells_.begin());
  cells_.at(length) = '\0';
}

std::string_view DateField::text() const { return std::string_view(cells_.data()); }

bool check_date(shell::Dialogue& dialogue, const DateField& date) {
  return check_date(date, [&dialogue](std::string_view message) { dialogue.say(message); });
}

bool check_date(const DateField& date, const std::function<void(std::string_view)>& say) {
  bool failed = false;
  for (std::size_t i = 0; i < kCheckedPositions; ++i) {
    const char c = date.at(i);
    if (is_slash_position(i) && c != '/') {
      say(kMissedSlash);
      failed = true;
    } else if (!is_slash_position(i) && !is_digit(c)) {
      say(kNotANumber);
      failed = true;
    }
  }
  return failed;
}

}  // namespace inkwick::ledger
