#pragma once
// The drawn window frame: the procedure of every attached window and the painting helpers the frame and
// the control painters share.
#include <windows.h>

#include "skin/skinned_window.h"

namespace skin {

// Which background of its skinned window lies behind `window` now: the window's background edition (0
// when no skinned window owns it). A copy of the background made under another edition is old.
unsigned BackdropEdition(HWND window);

// The caption-button picture ids of the standard buttons, by command.
int StandardButtonPicture(int command, bool restore);

}  // namespace skin
