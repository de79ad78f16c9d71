#pragma once
// The output device list "组合框1": filled once at start-up from the audio engine's devices, the saved
// choice ("通道" in "配置.ini") opened, and a new choice applied at once and saved.
#include "platform/form.h"

namespace soundpad {

void FillAndOpenOutputDevice(form::Form& main);

}  // namespace soundpad
