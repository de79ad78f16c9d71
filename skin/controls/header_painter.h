#pragma once
// The column headers of list views (and stand-alone header controls), drawn as gradient cells.
#include <windows.h>

#include "skin/controls/records.h"

namespace skin {
struct SkinnedWindow;
}

namespace skin::controls {

// What a header's look depends on besides its items: the 1-based cell drawn hot and the one drawn pressed
// (0 for none).
struct HeaderLook {
  int hotItem = 0;
  int pressedItem = 0;
};
// The look the record's hover and press bookkeeping asks for.
HeaderLook LookOf(const HeaderRecord& header);

// Draws the cells of the header that reach into the clip box of `dc`, each through its own canvas, at their
// places in the header's client area.
void PaintHeader(const HeaderRecord& header, const HeaderLook& look, HDC dc);

// The rectangle of the 1-based item in the header's client area; empty when there is no such item.
RECT HeaderItemRect(const HeaderRecord& header, int item);

// The 1-based item under a point of the header's client area; the item count + 1 when none is.
int HeaderHitTest(SkinnedWindow& window, int index, POINT point);

}  // namespace skin::controls
