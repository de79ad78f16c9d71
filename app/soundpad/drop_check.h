#pragma once
// A way for the end-to-end tests to drop files on the running program as Explorer does, for a test driver
// that cannot drag: the drop block of a drag from Explorer is memory of the receiving process, which another
// process cannot hand over. The main window answers WM_COPYDATA whose dwData is the registered message below
// (nothing in the program sends it and no user action can) carrying UTF-16 text "x y" and one file path per
// line after it: it builds the drop block Explorer's drag would bring and posts WM_DROPFILES to the window
// that would get the drop at screen point x, y (the window there that accepts files, or its nearest ancestor
// that does), in that window's client coordinates. The reply is 1 when a window got it, else 0.
#include "platform/form.h"

namespace soundpad {

inline constexpr wchar_t kDropCheckMessage[] = L"LanxiDropFilesCheck";

void AcceptDropCheck(form::Form& main);

}  // namespace soundpad
