#pragma once
// The main window: the sound pad with its sixty buttons, the song page, and the program's start-up and
// shutdown sequence.
#include "platform/form.h"

namespace soundpad {

form::Form& MainWindow();

// Loads the main window; its creation handler runs the whole start-up sequence.
bool LoadMainWindow();

// The exit routine: fades the main window out on its own thread, then destroys it, which ends the program.
void FadeOutAndClose();

}  // namespace soundpad
