#pragma once
// The main window: the sound pad with its sixty buttons, the song page, and the program's start-up and
// shutdown sequence. It stands above the features (sound pad, hotkeys, songs, shell) and wires them: none of
// them includes another's windows; what one asks of another it is given here, as a callback.
#include "platform/form.h"

namespace main_window {

form::Form& MainWindow();

// Loads the main window; its creation handler runs the whole start-up sequence.
bool LoadMainWindow();

// The side bar, the hotkey window (whose loading registers the hotkeys) and the naming window, loaded hidden,
// with the sound buttons' tips and the edge docking that need them. The start-up loads them right after the
// main window's first paint; a command that needs one of them before then calls this, which loads them once.
void LoadHiddenWindows();

// The exit routine: fades the main window out on its own thread, then destroys it, which ends the program.
void FadeOutAndClose();

}  // namespace main_window
