#pragma once
// The working-set clean-up: each time the application loses activation, a worker thread hands the pages the
// program holds in physical memory back to the system, so that a board left running behind the broadcast
// software all evening holds little RAM while the host is not using it.
//
// The program trims its own working set with the system call made for it; it writes and starts no helper
// program. At most one trim runs at a time: a deactivation while one still runs starts nothing.
#include <functional>
#include <memory>

namespace shell {

class WorkingSetCleanup {
 public:
  using Trim = std::function<void()>;

  // `trim` runs on the worker; the default trims this process's working set.
  explicit WorkingSetCleanup(Trim trim = {});

  // Starts a trim on a new thread and returns true, or returns false when one still runs.
  bool Start();

  bool Running() const;
  int StartedCount() const;

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
};

// Connects the program's clean-up to the skin's application-deactivated notice.
void ConnectWorkingSetCleanup();

}  // namespace shell
