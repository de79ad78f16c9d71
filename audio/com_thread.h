#pragma once
// COM on whichever thread calls into the engine. The GUI thread normally has COM already (the shell and
// the common dialogs need it); a thread that has none gets a single-threaded apartment, which the device
// enumerator and Media Foundation's Source Reader both accept. It is left initialised until the thread ends.
#include <windows.h>

namespace audio {

inline bool EnsureComOnThisThread() {
  thread_local bool ready = [] {
    const HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // RPC_E_CHANGED_MODE: the thread already lives in the multithreaded apartment, which serves as well.
    return SUCCEEDED(hr) || hr == RPC_E_CHANGED_MODE;
  }();
  return ready;
}

template <typename T>
void SafeRelease(T*& p) {
  if (p != nullptr) {
    p->Release();
    p = nullptr;
  }
}

}  // namespace audio
