#pragma once
// The painters of skinned buttons. Each draws into a canvas that holds the window background behind the
// button, so the rounded shapes show the skin around them, and copies it to the DC it is given in one
// transfer. They are called from a paint (WM_PAINT, or WM_DRAWITEM for owner-drawn buttons) or for a
// picture asked into a DC (WM_PRINTCLIENT), never to show a state change at once: a change invalidates the
// button and its next paint shows it.
#include <windows.h>

#include "skin/controls/records.h"

namespace skin {
struct SkinnedWindow;
}

namespace skin::controls {

// Bits of the paint state word, those of the owner-draw item state.
enum ButtonState : UINT {
  kStatePressed = 0x1,
  kStateDisabled = 0x4,
  kStateFocused = 0x10,
  kStateHot = 0x40,
};

// Each paints `rect` of the button (its client rectangle) into `dc` at (0, 0).
void PaintPushButton(const ButtonRecord& button, HDC dc, UINT state, const RECT& rect);
void PaintIconButton(const ButtonRecord& button, HDC dc, UINT state, const RECT& rect);
void PaintPictureButton(const ButtonRecord& button, HDC dc, UINT state, const RECT& rect);
// The radio and check painters ask the button for its checked state.
void PaintRadioButton(const ButtonRecord& button, HDC dc, UINT state, const RECT& rect);
void PaintCheckBox(const ButtonRecord& button, HDC dc, UINT state, const RECT& rect);

// The painter of the button's kind. `state` is the owner-draw item state; the record's hover adds the hot
// bit.
void PaintButtonInto(const ButtonRecord& button, HDC dc, UINT state, const RECT& rect);

// The draw-item message of a skinned window or container: paints owner-drawn skinned buttons. A draw-item
// message for a state change alone (a press, the focus) invalidates the button instead, whose paint then
// shows the new state. False when the record is not for one of them (another control type, or a button
// without a registry index).
bool OnDrawItem(int number, const DRAWITEMSTRUCT& item);

}  // namespace skin::controls
