#include "app/soundpad/drop_check.h"

#include <shlobj.h>

#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace soundpad {
namespace {

// The window that a drop at a screen point reaches: the window there, or its nearest ancestor that
// accepts files.
HWND DropTargetAt(POINT screen) {
  for (HWND window = WindowFromPoint(screen); window; window = GetAncestor(window, GA_PARENT)) {
    if (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) return window;
    if (GetWindowLongPtrW(window, GWL_STYLE) & WS_POPUP || !(GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD))
      break;
  }
  return nullptr;
}

// A DROPFILES block in movable global memory, as the shell hands one over: the point, then the wide file
// names, each ending in a zero, and one more zero after the last.
HGLOBAL DropBlock(POINT client, const std::vector<std::wstring>& files) {
  size_t chars = 1;
  for (const std::wstring& file : files) chars += file.size() + 1;
  HGLOBAL block = GlobalAlloc(GHND, sizeof(DROPFILES) + chars * sizeof(wchar_t));
  if (!block) return nullptr;
  auto* header = static_cast<DROPFILES*>(GlobalLock(block));
  header->pFiles = sizeof(DROPFILES);
  header->pt = client;
  header->fNC = FALSE;
  header->fWide = TRUE;
  auto* names = reinterpret_cast<wchar_t*>(reinterpret_cast<char*>(header) + sizeof(DROPFILES));
  for (const std::wstring& file : files) {
    std::memcpy(names, file.c_str(), (file.size() + 1) * sizeof(wchar_t));
    names += file.size() + 1;
  }
  *names = L'\0';
  GlobalUnlock(block);
  return block;
}

LRESULT OnDropCheck(const COPYDATASTRUCT& data) {
  std::wstring text(static_cast<const wchar_t*>(data.lpData), data.cbData / sizeof(wchar_t));
  std::vector<std::wstring> lines;
  for (size_t start = 0; start <= text.size();) {
    size_t end = text.find(L'\n', start);
    if (end == std::wstring::npos) end = text.size();
    if (end > start) lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  if (lines.empty()) return 0;
  POINT at{};
  if (std::swscanf(lines[0].c_str(), L"%ld %ld", &at.x, &at.y) != 2) return 0;
  HWND target = DropTargetAt(at);
  if (!target) return 0;
  POINT client = at;
  ScreenToClient(target, &client);
  HGLOBAL block = DropBlock(client, std::vector<std::wstring>(lines.begin() + 1, lines.end()));
  if (!block) return 0;
  if (!PostMessageW(target, WM_DROPFILES, reinterpret_cast<WPARAM>(block), 0)) {
    GlobalFree(block);
    return 0;
  }
  return 1;
}

}  // namespace

void AcceptDropCheck(form::Form& main) {
  const UINT message = RegisterWindowMessageW(kDropCheckMessage);
  if (!message) return;
  main.OnMessage(WM_COPYDATA, [message](WPARAM, LPARAM lParam) -> LRESULT {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (!data || data->dwData != message || !data->lpData) return 0;
    return OnDropCheck(*data);
  });
}

}  // namespace soundpad
