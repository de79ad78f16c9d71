#pragma once
// Finding, registering and subclassing the standard controls of a skinned window, and the hover
// bookkeeping their procedures share. Each family's attach routines live beside its procedure and painters
// (button_attach.cpp, text_box_attach.cpp, range_attach.cpp, container_attach.cpp); the shared procedure,
// the subclassing and the hover tracking are attach.cpp.
#include <windows.h>

#include "skin/controls/records.h"

namespace skin {
struct SkinnedWindow;
}

namespace skin::controls {

// The number of the first ancestor of `window` (parent, grandparent, ...) that is a skinned window; 0 when
// none is.
int FindOwnerWindow(HWND window);

// Runs the attach routines over the direct children of `parent`, in the engine's order: push buttons,
// check boxes and radio buttons, edit and combo boxes, sliders, progress bars, list controls, up-down
// controls, headers. Nothing happens while controls are not skinned; a control is attached at most once.
void AttachControls(int number, HWND parent);

void AttachPushButtons(int number, HWND parent);
void AttachCheckAndRadioButtons(int number, HWND parent);
void AttachEditsAndCombos(int number, HWND parent);
void AttachSliders(int number, HWND parent);
void AttachProgressBars(int number, HWND parent);
void AttachListControls(int number, HWND parent);
void AttachUpDowns(int number, HWND parent);
void AttachHeaders(int number, HWND parent);
void AttachLabels(int number, HWND parent);

// Registers a container (tab control, group box) and attaches its own children like a window's.
bool AttachContainer(HWND container, bool painted, Colour backColour, int alpha, bool border);
// Registers a control painted by its own procedure and colour-keyed onto the background.
bool AttachGridControl(HWND control, Colour keyColour, Colour tintColour, int tintAlpha);
// Registers a button painted from pictures (kind 3) and makes it owner-drawn.
bool AttachPictureButton(HWND button, Bytes normal, Bytes hover, Bytes pressed, Bytes disabled, int value,
                         const std::wstring* text);

// How many hover repaints the engine has asked of `control` (entering and leaving each count once).
int HoverRepaintCount(HWND control);

// Forgets the controls of a window whose skin is released.
void ForgetControlsOf(const SkinnedWindow& window);

}  // namespace skin::controls
