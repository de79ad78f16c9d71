#pragma once
// The opening window: 27 frames of the opening animation, one every 100 ms, then the main window.
namespace main_window {

bool LoadSplashWindow();

}  // namespace main_window
