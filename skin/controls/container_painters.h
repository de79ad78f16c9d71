#pragma once
// The painters of containers (tab controls, group boxes) and of controls that paint themselves but whose
// back colour is keyed out onto the window background (grids, tool bars).
#include <windows.h>

#include "skin/controls/records.h"

namespace skin {
struct SkinnedWindow;
}

namespace skin::controls {

// The whole container into `dc` (its client coordinates): the background with its tint, the double outline
// or the group-box frame. The caller clips out what `dc` must not cover (the container's opaque children).
void PaintContainer(const ContainerRecord& container, HDC dc);
// The group-box frame and caption, drawn on a canvas of the group box's client area.
void PaintGroupBox(const ContainerRecord& container, HDC canvas);
// The background behind `control` (with its container's tint) copied into `dc` over `rect` only.
void RestoreBackground(HWND control, HDC dc, const RECT& rect);
// Moves the container's docked children to fill it below their top offsets.
void LayoutContainerChildren(SkinnedWindow& window, int index);

// A grid-registry control's paint: the control paints itself, then every pixel of its key colour is
// replaced by the background behind it. Returns what its own procedure returned. Called by the grid's
// subclass procedure while it handles the paint message.
LRESULT PaintKeyedOut(SkinnedWindow& window, int index, HWND control);
// The same picture asked into `target` (WM_PRINTCLIENT), the screen left alone.
void PrintKeyedOut(SkinnedWindow& window, int index, HWND control, HDC target);

}  // namespace skin::controls
