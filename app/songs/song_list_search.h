#pragma once
// The initial-letter search applied to a list box: the selection the search box text gives over every line.
#include <windows.h>

#include <string_view>

namespace songs {

// Deselects every item of `list` (an extended-selection list box), then selects each item whose GBK text
// the search matches (SearchSelection). The selection is set with redraw off and the list invalidated once,
// so a long list repaints a single time per keystroke. An empty search leaves nothing selected.
void ApplySearchToList(HWND list, std::string_view gbkSearch);

}  // namespace songs
