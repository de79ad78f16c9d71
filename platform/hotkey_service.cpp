#include "platform/hotkey_service.h"

#include <map>
#include <mutex>

#include "platform/window_subclass.h"

namespace platform {

namespace {

// Ids an application may pass to RegisterHotKey; the rest belong to shared DLLs.
constexpr int kFirstId = 1;
constexpr int kLastId = 0xBFFF;
constexpr UINT_PTR kSubclassId = 0x484B;  // "HK"

struct Registration {
  HWND window;
  HWND receiver;
};

// Process-wide, because ids must be unique across every window and every HotkeyService object.
struct Registry {
  std::mutex lock;
  std::map<int, Registration> byId;
  int nextId = kFirstId;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

int TakeFreeId(Registry& registry) {
  for (int tries = 0; tries <= kLastId - kFirstId; ++tries) {
    int id = registry.nextId;
    registry.nextId = (id == kLastId) ? kFirstId : id + 1;
    if (!registry.byId.count(id)) return id;
  }
  return 0;
}

HWND ReceiverOf(HWND window, int id) {
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> guard(registry.lock);
  auto found = registry.byId.find(id);
  return (found != registry.byId.end() && found->second.window == window) ? found->second.receiver : nullptr;
}

void ForgetWindow(HWND window) {
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> guard(registry.lock);
  for (auto it = registry.byId.begin(); it != registry.byId.end();) {
    it = (it->second.window == window) ? registry.byId.erase(it) : std::next(it);
  }
}

LRESULT CALLBACK HotkeyWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                  DWORD_PTR) {
  if (message == WM_HOTKEY) {
    int id = static_cast<int>(wParam);
    if (HWND receiver = ReceiverOf(window, id)) {
      SendMessageW(receiver, kHotkeyFeedbackMessage, wParam, 0);
      return 0;
    }
  } else if (message == WM_NCDESTROY) {
    // The system drops a destroyed window's hotkeys; its ids go with them.
    ForgetWindow(window);
    platform::RemoveSubclass(window, HotkeyWindowProc, kSubclassId);
  }
  return platform::DefSubclass(window, message, wParam, lParam);
}

// Installing the same procedure with the same id again only replaces its reference data, so every
// registration may call this and the window is still subclassed once.
bool EnsureSubclassed(HWND window) { return platform::SetSubclass(window, HotkeyWindowProc, kSubclassId, 0); }

}  // namespace

UINT TranslateModifiers(int programCode) {
  UINT flags = 0;
  if (programCode & 1) flags |= MOD_CONTROL;
  if (programCode & 2) flags |= MOD_SHIFT;
  if (programCode & 4) flags |= MOD_ALT;
  return flags;
}

int HotkeyService::Register(HWND window, HWND receiver, int modifiers, int keyCode) {
  if (keyCode < 1 || keyCode > 254 || !IsWindow(window)) return 0;
  if (!EnsureSubclassed(window)) return 0;

  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> guard(registry.lock);
  int id = TakeFreeId(registry);
  if (id == 0) return 0;
  UINT flags = TranslateModifiers(modifiers);
  // MOD_NOREPEAT keeps a held key from restarting its sound over and over; systems before Windows 7 reject
  // the flag, so a refusal for any reason other than a taken combination is retried without it.
  BOOL registered = RegisterHotKey(window, id, flags | MOD_NOREPEAT, static_cast<UINT>(keyCode));
  if (!registered && GetLastError() != ERROR_HOTKEY_ALREADY_REGISTERED) {
    registered = RegisterHotKey(window, id, flags, static_cast<UINT>(keyCode));
  }
  if (!registered) return 0;
  registry.byId[id] = {window, receiver};
  return id;
}

void HotkeyService::Unregister(HWND window, int id) {
  if (id == 0) return;
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> guard(registry.lock);
  auto found = registry.byId.find(id);
  if (found == registry.byId.end() || found->second.window != window) return;
  UnregisterHotKey(window, id);
  registry.byId.erase(found);
}

}  // namespace platform
