#pragma once
// The painters of skinned edit boxes, list controls and combo boxes. Edits and lists keep drawing their own
// content: the engine paints their frame (the ring between the window rectangle and the framed area) and,
// with transparent controls, the veiled background under their content. A combo box is drawn whole except
// its child windows. Scroll bars are left to the system.
#include <windows.h>

namespace skin {
struct SkinnedWindow;
}

namespace skin::controls {

// The client area plus the scroll bars, centred in the window rectangle, in window coordinates.
RECT FramedArea(HWND control);
// The region (screen coordinates) of the control's scroll bars; nullptr when it has none. The caller
// deletes it.
HRGN ScrollBarRegion(HWND control);
bool HasScrollBars(HWND control);

void PaintEditFrame(HWND edit, bool focused, bool hovered);
void PaintListFrame(HWND control, bool hovered, bool focused);
void PaintCombo(HWND combo, bool hovered, bool focused);

// Lays the background behind the control's client area, under the white veil, into `dc` (the control's
// client DC when nullptr).
void VeilClientArea(HWND control, HDC dc);

}  // namespace skin::controls
