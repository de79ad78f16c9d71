#pragma once
// The initial-letter search applied to a list box: the selection the search box text gives over every line.
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace songs {

// Leaves `list` (an extended-selection list box that shows gbkLines, item j showing line j) with exactly the
// items whose line the search matches (SearchSelection) selected, and the last of them as caret and anchor,
// as deselecting every item and then selecting the matches would. Only items whose state differs are
// changed, a run of neighbours with one message (or everything deselected at once first when that takes
// fewer), with redrawing left on so that the list box repaints just the changed items in view. An empty
// search leaves nothing selected. The lines are read from `gbkLines`, never from the list box, whose texts
// are only their display; items beyond the end of gbkLines are left unselected.
void ApplySearchToList(HWND list, const std::vector<std::string>& gbkLines, std::string_view gbkSearch);

// The text of item `index` of a list box (empty for an index out of range).
std::wstring ListItemText(HWND list, int index);

}  // namespace songs
