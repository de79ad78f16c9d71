#pragma once
// The drawn window frame: the procedure of every attached window and the painting helpers the frame and
// the control painters share.
#include <windows.h>

#include "skin/skinned_window.h"

namespace skin {

// Makes sure `picture` is a W x H off-screen picture (a new DIB when the size changed; the old bitmap is
// returned for the caller to free, nullptr when nothing was replaced or it was the DC's first object).
HBITMAP EnsureOffscreen(OffscreenPicture& picture, int width, int height);

// Which background of its skinned window lies behind `window` now: the window's background edition (0
// when no skinned window owns it). A copy of the background made under another edition is old.
unsigned BackdropEdition(HWND window);

// The size of the window's client area.
SIZE ClientSize(HWND hwnd);

// The caption-button picture ids of the standard buttons, by command.
int StandardButtonPicture(int command, bool restore);

}  // namespace skin
