#pragma once
// The column headers of list views (and stand-alone header controls), drawn as gradient cells.
#include <windows.h>

namespace skin {
struct SkinnedWindow;
}

namespace skin::controls {

// Draws every cell of the header, each through its own canvas, onto the header's DC.
void PaintHeader(SkinnedWindow& window, int index);

// The 1-based item under a point of the header's client area; the item count + 1 when none is.
int HeaderHitTest(SkinnedWindow& window, int index, POINT point);

}  // namespace skin::controls
