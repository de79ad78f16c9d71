#pragma once
// The painters of sliders, progress bars and up-down controls. Each draws the whole control through one
// canvas that already holds the background behind it, and copies it to `target` or, when that is null, to
// the control's window DC. The control's value is read from the control at every paint.
#include <windows.h>

namespace skin {
struct SkinnedWindow;
}

namespace skin::controls {

// A rounded translucent panel (when the skin's slider option is on), the channel, the thumb (an 11-pixel
// circle while hovered, a 4-pixel dot otherwise), the selection and the accent line up to the thumb.
void PaintSlider(SkinnedWindow& window, int index, HDC target = nullptr);

// A rounded translucent panel and the filled part in the accent colour, from the left or from the bottom.
void PaintProgress(SkinnedWindow& window, int index, HDC target = nullptr);

// Two rounded halves with their arrows; the half under `mouse` (client coordinates) is drawn active while
// the control is hovered or pressed.
void PaintUpDown(SkinnedWindow& window, int index, bool hovered, bool pressed, POINT mouse,
                 HDC target = nullptr);

}  // namespace skin::controls
