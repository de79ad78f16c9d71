#include "app/shell/working_set_cleanup.h"

#include <windows.h>

#include <atomic>
#include <system_error>
#include <thread>

#include "skin/skin_object.h"

namespace shell {

struct WorkingSetCleanup::Shared {
  Trim trim;
  std::atomic<bool> running{false};
  std::atomic<int> started{0};
};

namespace {

void TrimOwnWorkingSet() {
  // (SIZE_T)-1 for both bounds: the system removes as many pages as it can from the working set.
  SetProcessWorkingSetSize(GetCurrentProcess(), static_cast<SIZE_T>(-1), static_cast<SIZE_T>(-1));
}

}  // namespace

WorkingSetCleanup::WorkingSetCleanup(Trim trim) : shared_(std::make_shared<Shared>()) {
  shared_->trim = trim ? std::move(trim) : Trim(TrimOwnWorkingSet);
}

bool WorkingSetCleanup::Start() {
  if (shared_->running.exchange(true)) return false;
  ++shared_->started;
  try {
    // The worker keeps the shared state alive, so a clean-up object that goes away first is harmless.
    std::thread([shared = shared_] {
      shared->trim();
      shared->running = false;
    }).detach();
  } catch (const std::system_error&) {
    shared_->running = false;  // no thread to be had: this deactivation simply does without
    return false;
  }
  return true;
}

bool WorkingSetCleanup::Running() const { return shared_->running; }

int WorkingSetCleanup::StartedCount() const { return shared_->started; }

void ConnectWorkingSetCleanup() {
  static WorkingSetCleanup cleanup;
  skin::Skin().onApplicationDeactivated = [] { cleanup.Start(); };
}

}  // namespace shell
