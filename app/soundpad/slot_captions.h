#pragma once
#include "platform/form.h"

namespace soundpad {

// Start-up: sets the captions of "按钮1" to "按钮60" from "标题.ini" on a thread of its own, so the window
// shows and fades in without waiting (each caption change is handed to the GUI thread by the system).
void StartCaptionLoad(form::Form& main);

}  // namespace soundpad
