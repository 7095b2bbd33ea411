// Why something the program set out to do did not happen: one shape for
// every layer, so that the menu's numbered errors and the command line tell
// standard error alike. A function whose caller must handle a refusal gives
// a Result: its value, or the Failure.
#pragma once

#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <utility>
#include <variant>

namespace inkwick::platform {

/// Reasons of this program's own, beside the system's.
enum class FileProblem {
  not_a_regular_file = 1,  ///< a FIFO, device or socket stands at the path
  not_a_file_name,         ///< no file can have this name on Windows
  locked_too_long,         ///< another program held the file's lock for too long
  no_longer_empty,         ///< someone wrote to the file first
  changed_while_read,      ///< the file no longer holds what an earlier read found
  appended_since,          ///< another append came after the one to be taken back
  no_home_folder,          ///< the host names no folder to keep the drives in
};

const std::error_category& file_problem_category();
std::error_code make_error_code(FileProblem problem);

/// What failed, the file it concerns, and why. A refusal of the program's
/// own ("no entry 5 in ...") has no reason: `doing` says it all.
struct Failure {
  std::string doing = {};       ///< "cannot read", "entry 2 not deleted: cannot open"
  std::string address = {};     ///< the Windows address it concerns; empty for none
  std::error_code reason = {};  ///< the system's reason, or a FileProblem; none for a refusal
  std::string host_name = {};   ///< the host's own name for the file, where it differs
};

/// The same failure, told as the outcome of something larger: `outcome`
/// ("entry not written: ") stands before what failed.
Failure told_after(std::string_view outcome, Failure failure);

/// The line standard error is told, such as "inkwick: cannot append to
/// C:\Program Files\Trip.txt (/home/me/.../Trip.txt): No space left on device".
/// A host's message loses its full stop and line end, so that every host
/// prints the same line.
std::string explanation(const Failure& failure);

/// A value, or the failure that stands in its place: a Failure, or what a
/// layer above makes of one.
template <typename T, typename Why = Failure>
class [[nodiscard]] Result {
  static_assert(!std::is_same_v<T, Why>);

 public:
  Result(T value) : held_(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit, as a return value
  Result(Why failure) : held_(std::in_place_index<1>, std::move(failure)) {}  // NOLINT

  [[nodiscard]] explicit operator bool() const { return held_.index() == 0; }
  [[nodiscard]] T& operator*() { return std::get<0>(held_); }
  [[nodiscard]] const T& operator*() const { return std::get<0>(held_); }
  [[nodiscard]] T* operator->() { return &std::get<0>(held_); }
  [[nodiscard]] const T* operator->() const { return &std::get<0>(held_); }
  [[nodiscard]] const Why& failure() const { return std::get<1>(held_); }

 private:
  std::variant<T, Why> held_;
};

}  // namespace inkwick::platform

namespace std {
template <>
struct is_error_code_enum<inkwick::platform::FileProblem> : true_type {};
}  // namespace std
