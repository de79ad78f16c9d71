#pragma once
// The painters of skinned edit boxes, list controls and combo boxes. Edits and lists keep drawing their own
// content: the engine paints their frame (the ring between the window rectangle and the framed area) and,
// with transparent controls, the veiled background under their content. A combo box is drawn whole except
// its child windows. Scroll bars are left to the system.
#include <windows.h>

#include "skin/controls/records.h"

namespace skin::controls {

// The client area plus the scroll bars, centred in the window rectangle, in window coordinates.
RECT FramedArea(HWND control);
// The region (screen coordinates) of the control's scroll bars; nullptr when it has none. The caller
// deletes it.
HRGN ScrollBarRegion(HWND control);
bool HasScrollBars(HWND control);

// What a frame's or a combo box's look depends on beside its record: the focus and the mouse over it.
struct FieldLook {
  bool focused = false;
  bool hovered = false;
};

// Each painter draws the control's window rectangle into `dc`, whose origin is the control window's
// top-left corner (a window DC as it comes; a paint or print DC placed by WindowOrigin, paint_dc.h). The
// frames leave the framed area alone, and leave it clipped out of `dc` (a caller that draws on into the
// DC saves it around the call); a combo box leaves its child windows alone.
void PaintEditFrame(const EditRecord& edit, FieldLook look, HDC dc);
void PaintListFrame(const ListRecord& list, FieldLook look, HDC dc);
void PaintCombo(const ComboRecord& combo, FieldLook look, HDC dc);

// Asks for the frame ring to be painted again (the non-client part of the window outside the framed area);
// its paint comes with the control's next paint.
void InvalidateFrame(HWND control);

// Lays the background behind the control's client area, under the white veil, into `dc`, a DC of its
// client area.
void VeilClientArea(HWND control, HDC dc);

}  // namespace skin::controls
