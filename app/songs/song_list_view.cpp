#include "app/songs/song_list_view.h"

#include <string>

#include "platform/form.h"
#include "platform/text_encoding.h"

namespace songs {
namespace {

// Asking whether input waits costs a round trip to the window system, many times the cost of adding an
// item, so it is asked at most once per period: still far quicker than a user can notice.
constexpr ULONGLONG kInputCheckPeriodMs = 15;

int ItemCount(HWND listBox) { return static_cast<int>(SendMessageW(listBox, LB_GETCOUNT, 0, 0)); }

bool AppendItem(HWND listBox, const std::string& gbkLine) {
  const std::wstring text = platform::FromGbk(gbkLine);
  const LRESULT index = SendMessageW(listBox, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  if (index < 0) return false;
  SendMessageW(listBox, LB_SETITEMDATA, index, 0);
  return true;
}

}  // namespace

void ShowNewLines(HWND listBox, const SongList& list, bool yieldToInput) {
  int shown = ItemCount(listBox);
  if (shown < 0 || static_cast<std::size_t>(shown) >= list.Size()) return;
  const std::size_t missing = list.Size() - static_cast<std::size_t>(shown);
  if (missing > 1) {
    // Room for every line at once: a list box grown item by item copies its item table again and again.
    std::size_t bytes = 0;
    for (std::size_t i = static_cast<std::size_t>(shown); i < list.Size(); ++i)
      bytes += list.Lines()[i].size();
    SendMessageW(listBox, LB_INITSTORAGE, missing, (bytes + missing) * sizeof(wchar_t));
  }
  SendMessageW(listBox, WM_SETREDRAW, FALSE, 0);
  // The line to show next is read again after every yield: input handled meanwhile may have added or
  // deleted lines (a deletion only ever touches items already shown, so both stay in step).
  ULONGLONG lastInputCheck = GetTickCount64();
  while (shown >= 0 && static_cast<std::size_t>(shown) < list.Size()) {
    // An item that cannot be added (out of memory) ends the filling rather than being tried forever.
    if (!AppendItem(listBox, list.Lines()[static_cast<std::size_t>(shown)])) break;
    if (yieldToInput && GetTickCount64() - lastInputCheck >= kInputCheckPeriodMs) {
      form::YieldToPendingInput();
      lastInputCheck = GetTickCount64();
      if (!IsWindow(listBox)) return;  // the window went away meanwhile (the program is ending)
    }
    shown = ItemCount(listBox);
  }
  SendMessageW(listBox, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(listBox, nullptr, TRUE);
}

std::vector<int> SelectedItems(HWND listBox) {
  const LRESULT count = SendMessageW(listBox, LB_GETSELCOUNT, 0, 0);
  if (count <= 0) return {};
  std::vector<int> selected(static_cast<std::size_t>(count));
  const LRESULT got = SendMessageW(listBox, LB_GETSELITEMS, count, reinterpret_cast<LPARAM>(selected.data()));
  selected.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return selected;
}

void RemoveItems(HWND listBox, const std::vector<int>& indices) {
  for (auto it = indices.rbegin(); it != indices.rend(); ++it) SendMessageW(listBox, LB_DELETESTRING, *it, 0);
}

}  // namespace songs
