#pragma once
#include <string>

#include "platform/form.h"

namespace soundpad {

// The main window and all its controls, as placed on the form: sound pages, stop button, volume slider,
// output device list, contact buttons and the song page.
form::FormSpec MainWindowSpec();

// "按钮" + N, the name of sound slot N's button.
std::wstring SlotButtonName(int slot);

}  // namespace soundpad
