#pragma once
// The initial-letter search applied to a list box: the selection the search box text gives over every line.
#include <windows.h>

#include <string>
#include <string_view>

namespace songs {

// Leaves `list` (an extended-selection list box) with exactly the items whose GBK text the search matches
// (SearchSelection) selected, and the last of them as caret and anchor, as deselecting every item and then
// selecting the matches would. Only items whose state differs are changed, a run of neighbours with one
// message, with redraw off and the list invalidated once, so a long list repaints a single time per
// keystroke. An empty search leaves nothing selected.
void ApplySearchToList(HWND list, std::string_view gbkSearch);

// The text of item `index` of a list box (empty for an index out of range).
std::wstring ListItemText(HWND list, int index);

}  // namespace songs
