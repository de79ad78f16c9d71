#pragma once
// The labels of a skinned message box: their text in black over a white halo, or their picture, on the
// background behind them.
#include <windows.h>

#include "skin/controls/records.h"

namespace skin::controls {

// Draws the label into `dc` (the label's client coordinates); nothing when it is a picture label without a
// picture.
void PaintLabel(const LabelRecord& label, HDC dc);

// Whether the label has something of its own to draw: a text other than spaces, or its picture.
bool LabelHasContent(const LabelRecord& label);

}  // namespace skin::controls
