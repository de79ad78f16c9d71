#pragma once
// The painters of containers (tab controls, group boxes) and of controls that paint themselves but whose
// back colour is keyed out onto the window background (grids, tool bars).
#include <windows.h>

namespace skin {
struct SkinnedWindow;
}

namespace skin::controls {

// The whole container: the background with its tint, the double outline or the group-box frame. Copied to
// `target`, or to the container's client DC without its children when that is null.
void PaintContainer(SkinnedWindow& window, int index, HDC target = nullptr);
// The same drawing over the client area; the container's transparent children are then asked to repaint
// over it.
void PaintContainerUpdate(SkinnedWindow& window, int index);
// The group-box frame and caption, drawn on a canvas of the group box's client area.
void PaintGroupBox(SkinnedWindow& window, int index, HDC canvas);
// The background behind `control` (with its container's tint) copied into `dc` over `rect` only.
void RestoreBackground(HWND control, HDC dc, const RECT& rect);
// Moves the container's docked children to fill it below their top offsets.
void LayoutContainerChildren(SkinnedWindow& window, int index);

// A grid-registry control's paint: the control paints itself, then every pixel of its key colour is
// replaced by the background behind it. Returns what its own procedure returned. Called by the grid's
// subclass procedure while it handles the paint message.
LRESULT PaintKeyedOut(SkinnedWindow& window, int index, HWND control);

}  // namespace skin::controls
