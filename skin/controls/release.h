#pragma once
#include <windows.h>

namespace skin::controls {

// When a skinned window is destroyed (its non-client destroy message): frees the GDI objects kept for its
// controls and its off-screen pictures, removes its record, and renumbers the windows after it.
void ReleaseWindowSkin(HWND window);

}  // namespace skin::controls
