#include "platform/dialogs.h"

#include <commdlg.h>

namespace form {

void ShowPopupMenu(HWND owner, POINT screen, const std::vector<MenuItem>& items) {
  HMENU menu = CreatePopupMenu();
  if (!menu) return;
  for (const MenuItem& item : items) AppendMenuW(menu, MF_STRING, item.id, item.text.c_str());
  // Without the owner in front, the menu would not close when the user clicks elsewhere.
  SetForegroundWindow(owner);
  TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, 0, owner, nullptr);
  PostMessageW(owner, WM_NULL, 0, 0);
  DestroyMenu(menu);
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
