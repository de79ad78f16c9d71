#pragma once
// The output device list "组合框1": filled once at start-up from the audio engine's devices, the saved
// choice ("通道" in "配置.ini") opened, and a new choice applied at once and saved.
#include <string>
#include <vector>

#include "platform/form.h"

namespace soundpad {

void FillAndOpenOutputDevice(form::Form& main);

// The endpoint ids of the box's items as they were when it was filled (item i is device i + 1); empty for a
// device that gave none.
const std::vector<std::wstring>& DeviceBoxIds();
// The endpoint id of the main device asked for last; empty for the system's default. GUI thread.
std::wstring MainDeviceId();

}  // namespace soundpad
