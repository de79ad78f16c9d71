#pragma once
// The labels of a skinned message box: their text in black over a white halo, or their picture, on the
// background behind them.
#include <windows.h>

namespace skin {
struct SkinnedWindow;
}

namespace skin::controls {

// Draws the label; copied to `target`, or to the label's client DC when that is null.
void PaintLabel(SkinnedWindow& window, int index, HDC target = nullptr);

// Whether the label has something of its own to draw: a text other than spaces, or its picture.
bool LabelHasContent(SkinnedWindow& window, int index);

}  // namespace skin::controls
