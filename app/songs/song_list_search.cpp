#include "app/songs/song_list_search.h"

#include <string>
#include <vector>

#include "app/songs/song_search.h"

namespace songs {
namespace {

// LB_SELITEMRANGE carries its item numbers in 16 bits.
constexpr int kLastShortIndex = 0xFFFF;

std::vector<bool> CurrentSelection(HWND list, int count) {
  std::vector<bool> selected(static_cast<size_t>(count), false);
  LRESULT selectedCount = SendMessageW(list, LB_GETSELCOUNT, 0, 0);
  if (selectedCount <= 0) return selected;
  std::vector<int> indices(static_cast<size_t>(selectedCount));
  LRESULT got = SendMessageW(list, LB_GETSELITEMS, selectedCount, reinterpret_cast<LPARAM>(indices.data()));
  for (LRESULT i = 0; i < got; ++i) {
    if (indices[i] >= 0 && indices[i] < count) selected[static_cast<size_t>(indices[i])] = true;
  }
  return selected;
}

// Items first..last all get `select`. One message per run: selecting item by item costs a list box a
// scroll to each item, which dominates a keystroke in a long list.
void SetRun(HWND list, int first, int last, bool select) {
  if (last <= kLastShortIndex) {
    SendMessageW(list, LB_SELITEMRANGE, select, MAKELPARAM(first, last));
    return;
  }
  for (int i = first; i <= last; ++i) SendMessageW(list, LB_SETSEL, select, i);
}

// The number of stretches of neighbours whose state must change to go from `from` to `wanted`; with
// from == wanted, the number of stretches of selected items (what selecting them from nothing takes).
std::size_t Runs(const std::vector<bool>& wanted, const std::vector<bool>& from) {
  std::size_t runs = 0;
  const bool fromNothing = &wanted == &from;
  bool inRun = false;
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    const bool change = fromNothing ? wanted[i] : wanted[i] != from[i];
    // A stretch continues while the change stays the same kind (all selecting or all deselecting).
    if (change && (!inRun || wanted[i] != wanted[i - 1])) ++runs;
    inRun = change;
  }
  return runs;
}

}  // namespace

std::wstring ListItemText(HWND list, int index) {
  LRESULT length = SendMessageW(list, LB_GETTEXTLEN, index, 0);
  if (length < 0) return {};
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  LRESULT got = SendMessageW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  text.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return text;
}

// Every keystroke recomputes the selection from scratch: the search keeps no index. Only the items whose
// state differs are changed, which ends in the same selection as clearing everything and selecting the
// matches. Redrawing stays on: a list box repaints only the changed items that are in view, whereas turning
// redrawing off and on again makes it rebuild its scroll bar and repaint everything, which costs more than
// the whole search on a long list. A keystroke that changes nothing sends no changes at all.
void ApplySearchToList(HWND list, const std::vector<std::string>& gbkLines, std::string_view gbkSearch) {
  int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
  if (count <= 0) return;
  std::vector<bool> wanted = SearchSelection(gbkLines, gbkSearch);
  wanted.resize(static_cast<size_t>(count), false);
  std::vector<bool> current = CurrentSelection(list, count);
  // One message changes a stretch of neighbours; when starting from nothing selected takes fewer messages
  // (a search that drops many scattered matches), everything is deselected at once first.
  if (Runs(wanted, wanted) + 1 < Runs(wanted, current)) {
    SendMessageW(list, LB_SETSEL, FALSE, -1);
    current.assign(current.size(), false);
  }
  int lastMatch = -1;
  for (int i = 0; i < count;) {
    const bool select = wanted[static_cast<size_t>(i)];
    if (select) lastMatch = i;
    if (current[static_cast<size_t>(i)] == select) {
      ++i;
      continue;
    }
    int end = i;
    while (end + 1 < count && wanted[static_cast<size_t>(end + 1)] == select &&
           current[static_cast<size_t>(end + 1)] != select) {
      ++end;
    }
    if (select) lastMatch = end;
    SetRun(list, i, end, select);
    i = end + 1;
  }
  // Selecting a match makes it the anchor and the caret and scrolls it into view; the last match keeps
  // that role, as when the matches are selected one by one.
  if (lastMatch >= 0) {
    SendMessageW(list, LB_SETANCHORINDEX, lastMatch, 0);
    SendMessageW(list, LB_SETCARETINDEX, lastMatch, FALSE);
  }
}

}  // namespace songs
