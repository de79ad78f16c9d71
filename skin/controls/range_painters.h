#pragma once
// The painters of sliders, progress bars and up-down controls. Each draws the whole control through one
// canvas that already holds the background behind it and copies it to `dc`, whose origin is the control
// window's top-left corner (a window DC as it comes; a paint or print DC placed by WindowOrigin). The
// control's value is read from the control at every paint; what the mouse does to the look is the state
// the procedure hands in.
#include <windows.h>

#include "skin/controls/records.h"

namespace skin::controls {

// A rounded translucent panel (when the skin's slider option is on), the channel, the thumb (an 11-pixel
// circle while `hovered`, a 4-pixel dot otherwise), the selection and the accent line up to the thumb.
void PaintSlider(const SliderRecord& slider, bool hovered, HDC dc);

// A rounded translucent panel and the filled part in the accent colour, from the left or from the bottom.
void PaintProgress(const ProgressRecord& bar, HDC dc);

// What an up-down control's look depends on: the half under `mouse` (client coordinates) is drawn active
// while the control is hovered or pressed.
struct UpDownLook {
  bool hovered = false;
  bool pressed = false;
  POINT mouse{};
};
// Two rounded halves with their arrows.
void PaintUpDown(const UpDownRecord& upDown, const UpDownLook& look, HDC dc);

}  // namespace skin::controls
