#pragma once
#include "platform/form.h"

namespace main_window {

// The main window and all its controls, as placed on the form: sound pages, stop button, volume slider,
// output device list, contact buttons and the song page.
form::FormSpec MainWindowSpec();

}  // namespace main_window
