#include "app/songs/song_list_search.h"

#include <string>
#include <vector>

#include "app/songs/song_search.h"
#include "platform/text_encoding.h"

namespace songs {
namespace {

std::string ItemGbkText(HWND list, int index) {
  LRESULT length = SendMessageW(list, LB_GETTEXTLEN, index, 0);
  if (length < 0) return {};
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  LRESULT got = SendMessageW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  text.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return platform::ToGbk(text);
}

}  // namespace

// Every keystroke recomputes the selection from scratch: the search keeps no index.
void ApplySearchToList(HWND list, std::string_view gbkSearch) {
  int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
  SendMessageW(list, LB_SETSEL, FALSE, -1);
  if (gbkSearch.empty() || count <= 0) return;
  std::vector<std::string> lines;
  lines.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) lines.push_back(ItemGbkText(list, i));
  std::vector<bool> selected = SearchSelection(lines, gbkSearch);
  SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  for (int i = 0; i < count; ++i) {
    if (selected[static_cast<size_t>(i)]) SendMessageW(list, LB_SETSEL, TRUE, i);
  }
  SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
}

}  // namespace songs
