#pragma once
// A thread that watches the system's audio endpoints for the engine: a device that comes back (plugged in
// again, enabled, its driver restarted) and a new default output are reported as they happen where the
// system sends notifications. Where it sends none (Wine among others), the thread still looks again every
// poll period, so a lost device is found again without any notification.
#include <windows.h>

namespace audio {

class DeviceWatch {
 public:
  // `check` runs on the watch thread after every notification and at least every `pollMs`; it is told
  // whether the default output changed, and whether an output came, went, or was enabled or disabled,
  // since the last call.
  using Check = void (*)(bool defaultChanged, bool listChanged);

  DeviceWatch() = default;
  DeviceWatch(const DeviceWatch&) = delete;
  DeviceWatch& operator=(const DeviceWatch&) = delete;

  // Starts the thread if it does not run yet.
  void Start(Check check, DWORD pollMs);
  // Makes the thread run its check now.
  void Poke();
  // Ends the thread, waiting for it at most `timeoutMs` (a check that hangs is left to end by itself).
  void Stop(DWORD timeoutMs);
  // Tells the thread to end and lets go of it without waiting: returns its handle (null when none ran),
  // for the caller to wait on and close once it holds no lock that others need meanwhile. A new Start may
  // come before the old thread has ended.
  HANDLE Detach();

 private:
  static DWORD WINAPI Run(void* start);

  // The thread's own handles of its events: a thread left behind by Stop keeps its events alive while it
  // ends, whatever became of this object's handles.
  HANDLE thread_ = nullptr;
  HANDLE stop_ = nullptr;
  HANDLE wake_ = nullptr;
};

// Waits at most `timeoutMs` for a thread that Detach gave, then closes its handle (null: nothing to do).
void WaitAndClose(HANDLE thread, DWORD timeoutMs);

}  // namespace audio
