#pragma once
// Small Win32 helpers shared by the form layer, the grid control and the skin.
#include <windows.h>

#include <string>

namespace platform {

// The window's text (a control's caption, a window's title).
std::wstring WindowText(HWND hwnd);

// A 32-bit top-down DIB section of width x height, all zeros (transparent black); `bits` receives its memory.
HBITMAP NewDibSection(int width, int height, void** bits = nullptr);

}  // namespace platform
