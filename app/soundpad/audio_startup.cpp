#include "app/soundpad/audio_startup.h"

#include <windows.h>

#include <atomic>
#include <memory>
#include <mutex>

#include "audio/audio_engine.h"

namespace soundpad {
namespace {

// A job that does not end in this time is given up on: the caller goes on as if it had ended.
constexpr DWORD kLongestWaitMs = 15000;

// One job on its own thread; its event is set when the job has ended. Started and waited for on the GUI
// thread; the sound prefetch's thread waits for it too, once it has been started.
class BackgroundJob {
 public:
  void Start(void (*job)()) {
    if (done_ != nullptr) return;
    done_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (done_ == nullptr) {
      job();
      return;
    }
    job_ = job;
    HANDLE thread = CreateThread(nullptr, 0, &BackgroundJob::Run, this, 0, nullptr);
    if (thread == nullptr) {
      job();
      SetEvent(done_);
      return;
    }
    CloseHandle(thread);
  }

  bool Wait(DWORD timeoutMs = kLongestWaitMs) const {
    return done_ == nullptr || WaitForSingleObject(done_, timeoutMs) == WAIT_OBJECT_0;
  }

 private:
  static DWORD WINAPI Run(void* self) {
    auto* me = static_cast<BackgroundJob*>(self);
    me->job_();
    SetEvent(me->done_);
    return 0;
  }

  HANDLE done_ = nullptr;
  void (*job_)() = nullptr;
};

BackgroundJob& SlotPathsJob() {
  static BackgroundJob job;
  return job;
}

// The device opens: every one runs on a thread of its own (one that hangs never holds up the next); the
// event is set when the one started last has ended.
struct DeviceOpens {
  std::mutex lock;
  // Held by the open that runs: opens run one after another, in the order asked for, and one that a later
  // choice has replaced before it began is skipped (a host going through the list with the arrow keys
  // picks every device on the way).
  std::mutex order;
  HANDLE done = CreateEventW(nullptr, TRUE, TRUE, nullptr);
  uint64_t started = 0;
};

DeviceOpens& Opens() {
  static DeviceOpens* opens = new DeviceOpens;  // worker threads may outlive static destruction
  return *opens;
}

struct OpenJob {
  std::function<void()> open;
  bool freeFirst;
  uint64_t number;
};

DWORD WINAPI RunOpen(void* param) {
  std::unique_ptr<OpenJob> job(static_cast<OpenJob*>(param));
  SlotPathsJob().Wait();
  DeviceOpens& opens = Opens();
  {
    std::lock_guard<std::mutex> ordered(opens.order);
    bool latest;
    {
      std::lock_guard<std::mutex> guard(opens.lock);
      latest = opens.started == job->number;
    }
    if (latest) {
      if (job->freeFirst) audio::Free();
      job->open();
    }
  }
  {
    std::lock_guard<std::mutex> guard(opens.lock);
    if (opens.started == job->number && opens.done != nullptr) SetEvent(opens.done);
  }
  return 0;
}

DWORD WINAPI ListOutputDevices(void*) {
  audio::GetDeviceInfo(1, nullptr);
  return 0;
}

}  // namespace

void NormaliseSlotPathsInBackground(void (*normalise)()) { SlotPathsJob().Start(normalise); }

void OpenOutputDeviceInBackground(std::function<void()> open, bool freeFirst) {
  DeviceOpens& opens = Opens();
  auto* job = new OpenJob{std::move(open), freeFirst, 0};
  {
    std::lock_guard<std::mutex> guard(opens.lock);
    job->number = ++opens.started;
    if (opens.done != nullptr) ResetEvent(opens.done);
  }
  HANDLE thread = CreateThread(nullptr, 0, &RunOpen, job, 0, nullptr);
  if (thread == nullptr) {
    RunOpen(job);
    return;
  }
  CloseHandle(thread);
}

void ListOutputDevicesAhead() {
  HANDLE thread = CreateThread(nullptr, 0, &ListOutputDevices, nullptr, 0, nullptr);
  if (thread != nullptr) CloseHandle(thread);
}

void WaitForSlotPaths() { SlotPathsJob().Wait(); }

void WaitForAudioStartup() {
  SlotPathsJob().Wait();
  if (Opens().done != nullptr) WaitForSingleObject(Opens().done, kLongestWaitMs);
}

bool WaitForDeviceOpens(unsigned long timeoutMs) {
  return Opens().done == nullptr || WaitForSingleObject(Opens().done, timeoutMs) == WAIT_OBJECT_0;
}

bool WaitForAudioReady(unsigned long timeoutMs) {
  const ULONGLONG start = GetTickCount64();
  if (!SlotPathsJob().Wait(timeoutMs)) return false;
  const ULONGLONG spent = GetTickCount64() - start;
  const DWORD left = spent < timeoutMs ? static_cast<DWORD>(timeoutMs - spent) : 0;
  return Opens().done == nullptr || WaitForSingleObject(Opens().done, left) == WAIT_OBJECT_0;
}

}  // namespace soundpad
