#pragma once
// The painters of skinned buttons. Each draws into a canvas that holds the window background behind the
// button, so the rounded shapes show the skin around them, and copies it to the DC in one transfer.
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

void PaintPushButton(const ButtonRecord& button, HDC dc, UINT state, const RECT& rect);
void PaintIconButton(const ButtonRecord& button, HDC dc, UINT state, const RECT& rect);
void PaintPictureButton(const ButtonRecord& button, HDC dc, UINT state, const RECT& rect);
// The radio and check painters ask the button for its checked state and draw to `target`, or to the
// button's own DC when that is null.
void PaintRadioButton(const ButtonRecord& button, UINT state, HDC target = nullptr);
void PaintCheckBox(const ButtonRecord& button, UINT state, HDC target = nullptr);

// Repaints a button through its window DC with the painter of its kind; `hot` adds the hover bit.
void PaintButton(const ButtonRecord& button, UINT state, bool hot);

// The draw-item message of a skinned window or container: paints owner-drawn skinned buttons. False when
// the record is not for one of them (another control type, or a button without a registry index).
bool OnDrawItem(int number, const DRAWITEMSTRUCT& item);

}  // namespace skin::controls
