#pragma once
// The song page's list box as the view of a SongList: item j shows line j, decoded from GBK for display.
// The view may lag behind the list while the start-up load fills it, but it is always the list's first
// items in the list's order, so an item's index is its line's index.
#include <windows.h>

#include <vector>

#include "app/songs/song_list.h"

namespace songs {

// Appends items for the lines of `list` that the view does not show yet, each with item value 0. With
// `yieldToInput`, waiting input is handled between items (see form::YieldToPendingInput); what that input
// does to the list is picked up as the filling goes on, since every step reads the list afresh. Redrawing is
// held off while items are added and the list box repaints once at the end.
void ShowNewLines(HWND listBox, const SongList& list, bool yieldToInput);

// The indices of the selected items, lowest first.
std::vector<int> SelectedItems(HWND listBox);

// Removes the items at `indices` (lowest first, as SelectedItems gives them), highest first so that every
// deletion leaves the remaining indices valid.
void RemoveItems(HWND listBox, const std::vector<int>& indices);

}  // namespace songs
