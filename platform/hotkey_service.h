#pragma once
// Global hotkeys over RegisterHotKey. Each registration is made on a window and names a receiver; when the
// combination is pressed, in any application, the window's WM_HOTKEY is turned into kHotkeyFeedbackMessage
// sent to the receiver (wParam = the id), so the receiver's owner handles it on the GUI thread.
#include <windows.h>

namespace platform {

// Sent to the receiver of a pressed hotkey: wParam = registration id, lParam = 0.
constexpr UINT kHotkeyFeedbackMessage = WM_APP + 0x200;

// The program's modifier code (1 Ctrl, 2 Shift, 4 Alt, and their sums) as the system's MOD_* flags.
// Other bits are ignored.
UINT TranslateModifiers(int programCode);

class HotkeyService {
 public:
  // Registers the combination on `window` (on the thread that owns it) and returns an id that no other
  // registration of the process holds; 0 when the system refuses it. A key code outside 1..254 (0 and -1
  // mark a record without a key) registers nothing and gives 0.
  int Register(HWND window, HWND receiver, int modifiers, int keyCode);

  // Frees the combination registered on `window` under `id`. Id 0 or an id this window does not hold does
  // nothing.
  void Unregister(HWND window, int id);
};

}  // namespace platform
