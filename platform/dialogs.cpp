#include "platform/dialogs.h"

#include <commdlg.h>

namespace form {

namespace {

constexpr wchar_t kMenuOwnerClass[] = L"LanxiMenuOwner";

HMENU BuildMenu(const std::vector<MenuItem>& items) {
  HMENU menu = CreatePopupMenu();
  if (!menu) return nullptr;
  for (const MenuItem& item : items) {
    const UINT flags =
        MF_STRING | (item.checked ? MF_CHECKED : MF_UNCHECKED) | (item.disabled ? MF_GRAYED : MF_ENABLED);
    AppendMenuW(menu, flags, item.id, item.text.c_str());
  }
  return menu;
}

// A hidden, never shown tool window of the GUI thread. Created on first use; it goes with the process.
HWND HiddenMenuOwner() {
  static HWND owner = [] {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = instance;
    wc.lpszClassName = kMenuOwnerClass;
    RegisterClassExW(&wc);
    return CreateWindowExW(WS_EX_TOOLWINDOW, kMenuOwnerClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                           instance, nullptr);
  }();
  return owner;
}

}  // namespace

void ShowPopupMenuAside(HWND target, POINT screen, const std::vector<MenuItem>& items) {
  HWND owner = HiddenMenuOwner();
  if (!owner) {
    ShowPopupMenu(target, screen, items);
    return;
  }
  HMENU menu = BuildMenu(items);
  if (!menu) return;
  // The menu closes on a click elsewhere only while its owner is the foreground window; the hidden owner
  // takes that place, so no visible window is raised.
  SetForegroundWindow(owner);
  UINT chosen = static_cast<UINT>(
      TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY,
                     screen.x, screen.y, 0, owner, nullptr));
  PostMessageW(owner, WM_NULL, 0, 0);
  DestroyMenu(menu);
  if (chosen != 0) PostMessageW(target, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
}

void ShowPopupMenu(HWND owner, POINT screen, const std::vector<MenuItem>& items) {
  HMENU menu = BuildMenu(items);
  if (!menu) return;
  // Without the owner in front, the menu would not close when the user clicks elsewhere.
  SetForegroundWindow(owner);
  TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, 0, owner, nullptr);
  PostMessageW(owner, WM_NULL, 0, 0);
  DestroyMenu(menu);
}

UINT ChooseFromPopupMenu(HWND owner, POINT screen, const std::vector<MenuItem>& items) {
  HMENU menu = BuildMenu(items);
  if (!menu) return 0;
  SetForegroundWindow(owner);
  const UINT chosen =
      static_cast<UINT>(TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD,
                                       screen.x, screen.y, 0, owner, nullptr));
  PostMessageW(owner, WM_NULL, 0, 0);
  DestroyMenu(menu);
  return chosen;
}

std::optional<std::wstring> ShowOpenFileDialog(HWND owner) {
  // Long paths are fine: the buffer is far larger than MAX_PATH.
  std::wstring buffer(32768, L'\0');
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = owner;
  ofn.lpstrFile = buffer.data();
  ofn.nMaxFile = static_cast<DWORD>(buffer.size());
  ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  if (!GetOpenFileNameW(&ofn)) return std::nullopt;
  buffer.resize(wcslen(buffer.c_str()));
  return buffer;
}

void ShowMessage(HWND owner, const std::wstring& text, const std::wstring& caption, UINT flags) {
  MessageBoxW(owner, text.c_str(), caption.c_str(), MB_OK | flags);
}

}  // namespace form
