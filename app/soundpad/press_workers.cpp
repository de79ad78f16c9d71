#include "app/soundpad/press_workers.h"

#include <windows.h>

#include <deque>
#include <mutex>

namespace soundpad {
namespace {

struct Workers {
  std::mutex lock;
  std::deque<std::function<void()>> jobs;
  int started = 0;
  int idle = 0;
  HANDLE wake = CreateSemaphoreW(nullptr, 0, kMostPressWorkers * 64, nullptr);
};

Workers& TheWorkers() {
  static Workers* workers = new Workers;  // its threads run on into the end of the process
  return *workers;
}

DWORD WINAPI WorkerMain(void*) {
  Workers& w = TheWorkers();
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock<std::mutex> guard(w.lock);
      while (w.jobs.empty()) {
        ++w.idle;
        guard.unlock();
        WaitForSingleObject(w.wake, INFINITE);
        guard.lock();
        --w.idle;
      }
      job = std::move(w.jobs.front());
      w.jobs.pop_front();
    }
    job();
  }
}

}  // namespace

void RunBesideGui(std::function<void()> job) {
  Workers& w = TheWorkers();
  bool startOne = false;
  {
    std::lock_guard<std::mutex> guard(w.lock);
    w.jobs.push_back(std::move(job));
    // Jobs already waiting take the idle threads first.
    if (w.idle < static_cast<int>(w.jobs.size()) && w.started < kMostPressWorkers) {
      ++w.started;
      startOne = true;
    }
  }
  if (startOne) {
    HANDLE thread = CreateThread(nullptr, 0, &WorkerMain, nullptr, CREATE_SUSPENDED, nullptr);
    if (thread != nullptr) {
      // Above the GUI thread: a press's worker wakes and starts its sound at once however busy the window
      // is; its decode runs at the normal priority all the same (sound_loader.h).
      SetThreadPriority(thread, THREAD_PRIORITY_ABOVE_NORMAL);
      ResumeThread(thread);
      CloseHandle(thread);
    } else {
      std::function<void()> here;
      {
        std::lock_guard<std::mutex> guard(w.lock);
        --w.started;
        // No thread to be had at all: the job runs here rather than never.
        if (w.started == 0 && !w.jobs.empty()) {
          here = std::move(w.jobs.back());
          w.jobs.pop_back();
        }
      }
      if (here) here();
    }
  }
  if (w.wake != nullptr) ReleaseSemaphore(w.wake, 1, nullptr);
}

int PressWorkerCount() {
  Workers& w = TheWorkers();
  std::lock_guard<std::mutex> guard(w.lock);
  return w.started;
}

int BusyPressWorkers() {
  Workers& w = TheWorkers();
  std::lock_guard<std::mutex> guard(w.lock);
  return w.started - w.idle;
}

}  // namespace soundpad
