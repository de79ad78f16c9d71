#pragma once
// How a skinned dialog is drawn: its whole window (background, caption band, border, icon, title, close
// pill) into its off-screen picture and from there into the DC a paint hands over, and where its caption and
// close box lie.
#include <windows.h>

#include <string>

#include "skin/gdiplus/gdiplus.h"
#include "skin/kept_for.h"
#include "skin/painting.h"

namespace skin {
struct SkinnedWindow;
}

namespace skin::controls {

inline constexpr int kDialogCaptionHeight = 25;
inline constexpr int kDialogCloseWidth = 36;
inline constexpr int kDialogCloseHeight = 22;

// What changes a dialog's look between two paints: the close box under the mouse.
struct DialogLook {
  bool closeHovered = false;
};

// What the dialog's whole-window picture (its SkinnedWindow's `mem`) was last drawn for. The picture is kept
// by the skin's rule for kept pictures (the skin's generation and the window's size) and while the title
// stays as it was, so that the caption's and the client's paints, and a hover of the close box, copy it
// instead of drawing it again.
struct DialogPicture {
  KeptFor keptFor;
  std::wstring title;
  bool drawn = false;
  // The same picture with the close box hovered, made from it when a paint first asks for that look.
  OffscreenPicture hovered;
  bool hoveredDrawn = false;
  void Forget() { drawn = hoveredDrawn = false; }
};

// Places the close box 36 pixels from the right edge of a window `width` pixels wide.
void LayoutDialogButtons(SkinnedWindow& window, int width);

// Copies the dialog in the given look into `dc`, the window's top-left corner at `origin` of `dc` (0, 0 for
// the window DC; minus the client area's offset in the window for a client DC). The kept picture is drawn
// again first when it is stale. What `dc` must leave alone (the children, the client area in the caption's
// paint) is the caller's clipping.
void PaintDialog(SkinnedWindow& window, DialogPicture& kept, const DialogLook& look, HDC dc, POINT origin);

// The close box drawn through `g` over the dialog's picture (window coordinates): its cross, and when
// `hovered` the red pill under it.
void DrawDialogCloseButton(const SkinnedWindow& window, int button, Gdiplus::Graphics& g, bool hovered);

// The window rectangle of the 1-based caption button (window coordinates); empty when there is none.
RECT DialogButtonRect(const SkinnedWindow& window, int button);

// HTCLOSE over the close box, HTCLIENT below the caption band, else HTCAPTION; `screen` is a screen point.
LRESULT DialogHitTest(const SkinnedWindow& window, POINT screen);

}  // namespace skin::controls
