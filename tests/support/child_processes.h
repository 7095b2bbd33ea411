// Runs test code in forked child processes: to give one process limits of
// its own, or to have several write to the same files at the same time.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <vector>

namespace inkwick::testing {

/// Runs `body(child)` in `count` child processes that start together, and
/// returns whether every one of them returned true.
inline bool run_in_children(int count, const std::function<bool(int child)>& body) {
  int start[2];
  if (::pipe(start) != 0) return false;
  std::vector<pid_t> children;
  for (int child = 0; child < count; ++child) {
    const pid_t pid = ::fork();
    if (pid < 0) break;
    if (pid == 0) {
      ::close(start[1]);
      char go = 0;
      // Blocks until the parent closes its end: then all begin at once.
      while (::read(start[0], &go, 1) > 0) {
      }
      ::_exit(body(child) ? 0 : 1);
    }
    children.push_back(pid);
  }
  ::close(start[0]);
  ::close(start[1]);
  bool all_succeeded = static_cast<int>(children.size()) == count;
  for (const pid_t pid : children) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      all_succeeded = false;
    }
  }
  return all_succeeded;
}

}  // namespace inkwick::testing
