#pragma once
// What each control family's attach routine shares with the engine's subclass procedure (attach.cpp): the
// registry a subclassed control is entered in, the step that puts the engine on a control's subclass chain,
// and the small tests every attach loop makes.
#include <windows.h>

#include "skin/controls/records.h"

namespace skin {
struct SkinnedWindow;
}

namespace skin::controls {

// Which registry a subclassed control is in. The engine's procedures find their control through this entry
// rather than through its properties: a property read is a round trip to the window server on some systems,
// and a list box being filled receives thousands of messages.
enum class Registered { Button, Edit, List, Combo, Slider, Progress, UpDown, Header, Label, Grid, Container };

// Enters the control in `registry` at `index` of `owner` and puts the engine's procedure on its subclass
// chain; gives the procedure it found on the control.
WNDPROC EnterChain(HWND control, Registered registry, SkinnedWindow& owner, int index);
// The same, and sets the three properties the control's procedure is known by, "Hw_hProc" naming the
// procedure found on the control.
WNDPROC Subclass(HWND control, Registered registry, SkinnedWindow& owner, int number, int index);
// Whether `control` is entered as a grid; its procedure found at attach time in *previous when it is.
bool FindGridEntry(HWND control, WNDPROC* previous);

// The skinned window numbered `number`; nullptr when there is none.
SkinnedWindow* Owner(int number);
// Whether the skin paints the standard controls.
bool Skinning();

// The control's font, "宋体" at 12 pixels where the control names none.
FontSpec FontWithDefaults(HWND control);

inline LONG_PTR StyleOf(HWND window) { return GetWindowLongPtrW(window, GWL_STYLE); }

// The direct children of `parent` of one class, in Z order, as the find-next loop walks them.
template <typename Fn>
void ForEachChild(HWND parent, const wchar_t* className, Fn fn) {
  HWND child = nullptr;
  while ((child = FindWindowExW(parent, child, className, nullptr)) != nullptr) fn(child);
}

}  // namespace skin::controls
