#pragma once
// The skinned message box: the system's message box, taken over by the skin as soon as it is activated. It
// gets a rounded region, fades in, and draws its own caption (the program icon, a haloed title and a close
// pill), the skin background, and controls skinned by the engine.
#include <windows.h>

#include <string>

namespace skin::controls {

// Shows the system message box (language neutral) with the skin; gives the system's result minus 1:
// 0 OK, 1 Cancel, 2 Abort, 3 Retry, 4 Ignore, 5 Yes, 6 No.
int ShowSkinnedMessageBox(HWND owner, const std::wstring& text, UINT flags, const std::wstring& caption);

// Registers a dialog of this thread as a skinned window and gives it the skinned message box's procedure;
// a dialog already skinned is left alone. False when it was not skinned.
bool SkinDialog(HWND dialog);

// The final opacity of a skinned dialog's fade-in.
inline constexpr BYTE kDialogOpacity = 250;

}  // namespace skin::controls
