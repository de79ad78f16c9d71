/*
 * Runs a thread that calls a check function whenever the system reports an endpoint change, Poke
 * is called, or the poll period passes. Notifications arrive on other threads, which set a flag
 * and signal the wake event; the watch thread then takes the flags and hands them to the check.
 * Start gives the thread duplicates of the stop and wake events, so either side can close its own
 * handles first. The handles in DeviceWatch are guarded by no lock, so calls on one object must
 * not overlap.
 */
#include "audio/device_watch.h"

#include <mmdeviceapi.h>

#include <atomic>

#include "audio/com_thread.h"

namespace audio {
namespace {

// Receives the system's endpoint notifications on threads of the system's own; it only records what came
// and wakes the watch thread, which does the work.
class EndpointNotifications final : public IMMNotificationClient {
 public:
  explicit EndpointNotifications(HANDLE wake) : wake_(wake) {}

  // Reads and clears in one step, so a change that arrives meanwhile is kept for the next pass.
  bool TakeDefaultChanged() { return defaultChanged_.exchange(false, std::memory_order_acq_rel); }
  bool TakeListChanged() { return listChanged_.exchange(false, std::memory_order_acq_rel); }

  ULONG STDMETHODCALLTYPE AddRef() override { return refs_.fetch_add(1) + 1; }
  ULONG STDMETHODCALLTYPE Release() override { return refs_.fetch_sub(1) - 1; }  // owned by the watch thread
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    if (IsEqualIID(iid, __uuidof(IUnknown)) || IsEqualIID(iid, __uuidof(IMMNotificationClient))) {
      *out = static_cast<IMMNotificationClient*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  HRESULT STDMETHODCALLTYPE OnDeviceStateChanged(LPCWSTR, DWORD) override { return ListChanged(); }
  HRESULT STDMETHODCALLTYPE OnDeviceAdded(LPCWSTR) override { return ListChanged(); }
  HRESULT STDMETHODCALLTYPE OnDeviceRemoved(LPCWSTR) override { return ListChanged(); }
  // The system reports each flow and role separately; only the console role of outputs counts
  // here, so a new default for several roles is recorded once.
  HRESULT STDMETHODCALLTYPE OnDefaultDeviceChanged(EDataFlow flow, ERole role, LPCWSTR) override {
    if (flow == eRender && role == eConsole) {
      // The flag goes up before the event: the other way round, the watch thread could wake, find
      // nothing changed, and report it a poll period late.
      defaultChanged_.store(true, std::memory_order_release);
      SetEvent(wake_);
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE OnPropertyValueChanged(LPCWSTR, const PROPERTYKEY) override { return S_OK; }

 private:
  HRESULT ListChanged() {
    listChanged_.store(true, std::memory_order_release);
    SetEvent(wake_);
    return S_OK;
  }

  HANDLE wake_;
  std::atomic<ULONG> refs_{1};
  std::atomic<bool> defaultChanged_{false};
  std::atomic<bool> listChanged_{false};
};

}  // namespace

// What a watch thread is given: its check and its own handles of the events, which it closes when it ends.
struct WatchStart {
  DeviceWatch::Check check;
  DWORD pollMs;
  HANDLE stop;
  HANDLE wake;
};

namespace {

HANDLE Duplicate(HANDLE handle) {
  HANDLE copy = nullptr;
  const HANDLE self = GetCurrentProcess();
  return DuplicateHandle(self, handle, self, &copy, 0, FALSE, DUPLICATE_SAME_ACCESS) ? copy : nullptr;
}

void CloseIfOpen(HANDLE handle) {
  if (handle != nullptr) CloseHandle(handle);
}

}  // namespace

void DeviceWatch::Start(Check check, DWORD pollMs) {
  if (thread_ != nullptr) return;
  // Manual reset, so a stop signalled during a check is still seen at the next wait. The wake
  // event resets itself, and several signals during one check make a single further pass.
  HANDLE stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  auto* start = new WatchStart{check, pollMs, nullptr, nullptr};
  if (stop != nullptr && wake != nullptr) {
    start->stop = Duplicate(stop);
    start->wake = Duplicate(wake);
  }
  HANDLE thread = start->stop != nullptr && start->wake != nullptr
                      ? CreateThread(nullptr, 0, &DeviceWatch::Run, start, 0, nullptr)
                      : nullptr;
  // Without a thread nobody else frees the start data or the duplicates. The members stay null, so
  // a later Start tries again.
  if (thread == nullptr) {
    CloseIfOpen(start->stop);
    CloseIfOpen(start->wake);
    delete start;
    CloseIfOpen(stop);
    CloseIfOpen(wake);
    return;
  }
  thread_ = thread;
  stop_ = stop;
  wake_ = wake;
}

void DeviceWatch::Poke() {
  if (wake_ != nullptr) SetEvent(wake_);
}

void DeviceWatch::Stop(DWORD timeoutMs) {
  if (thread_ == nullptr) return;
  SetEvent(stop_);
  // A thread still in its check ends as soon as the check does, as it looks at the stop event first; it
  // holds handles of its own to the events until then.
  WaitForSingleObject(thread_, timeoutMs);
  CloseHandle(thread_);
  CloseHandle(stop_);
  CloseHandle(wake_);
  thread_ = stop_ = wake_ = nullptr;
}

// Only signals the stop; clearing the members lets Start run again at once, with new events.
HANDLE DeviceWatch::Detach() {
  if (thread_ == nullptr) return nullptr;
  SetEvent(stop_);
  HANDLE thread = thread_;
  CloseHandle(stop_);
  CloseHandle(wake_);
  thread_ = stop_ = wake_ = nullptr;
  return thread;
}

void WaitAndClose(HANDLE thread, DWORD timeoutMs) {
  if (thread == nullptr) return;
  WaitForSingleObject(thread, timeoutMs);
  CloseHandle(thread);
}

DWORD WINAPI DeviceWatch::Run(void* param) {
  auto* start = static_cast<WatchStart*>(param);
  const HANDLE stop = start->stop;
  const HANDLE wake = start->wake;
  const Check check = start->check;
  const DWORD pollMs = start->pollMs;
  delete start;
  const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  IMMDeviceEnumerator* enumerator = nullptr;
  auto* notifications = new EndpointNotifications(wake);
  bool registered = false;
  if (SUCCEEDED(CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL,
                                 __uuidof(IMMDeviceEnumerator), reinterpret_cast<void**>(&enumerator))))
    registered = SUCCEEDED(enumerator->RegisterEndpointNotificationCallback(notifications));
  HANDLE waits[2] = {stop, wake};
  // With both events signalled the lowest index is returned, so stop wins over wake. A wake
  // (WAIT_OBJECT_0 + 1) and a timeout both run the check, which keeps polling alive when
  // registration failed.
  while (WaitForMultipleObjects(2, waits, FALSE, pollMs) != WAIT_OBJECT_0) {
    const bool defaultChanged = notifications->TakeDefaultChanged();
    check(defaultChanged, notifications->TakeListChanged());
  }
  // Must come before the delete and before the wake handle is closed, as a callback uses both.
  if (registered) enumerator->UnregisterEndpointNotificationCallback(notifications);
  SafeRelease(enumerator);
  // Unregistered (or never registered): the system calls it no more.
  delete notifications;
  // Balances only a successful CoInitializeEx, after the enumerator is released.
  if (SUCCEEDED(com)) CoUninitialize();
  CloseHandle(stop);
  CloseHandle(wake);
  return 0;
}

}  // namespace audio
