#pragma once
// How a skinned dialog is drawn: its whole window (background, caption band, border, icon, title, close
// pill) into its off-screen picture and from there onto the screen, and where its caption and close box lie.
#include <windows.h>

#include "skin/gdiplus/gdiplus.h"

namespace skin {
struct SkinnedWindow;
}

namespace skin::controls {

inline constexpr int kDialogCaptionHeight = 25;
inline constexpr int kDialogCloseWidth = 36;
inline constexpr int kDialogCloseHeight = 22;

// Places the close box 36 pixels from the right edge of a window `width` pixels wide.
void LayoutDialogButtons(SkinnedWindow& window, int width);

// Draws the whole dialog into a new off-screen picture and copies it to the window, children left out.
void PaintDialog(SkinnedWindow& window);

// The close box, hovered (the red pill) or plain. Drawn into the off-screen picture through `g` when
// `fromPaint`, else on its own graphics and copied to the window at once.
void DrawDialogCloseButton(SkinnedWindow& window, int button, Gdiplus::Graphics* g, bool fromPaint,
                           bool hovered);

// HTCLOSE over the close box, HTCLIENT below the caption band, else HTCAPTION; `screen` is a screen point.
LRESULT DialogHitTest(const SkinnedWindow& window, POINT screen);

}  // namespace skin::controls
