#pragma once
// The output device list "组合框1": filled at start-up from the audio engine's devices and filled again
// whenever the system's list of outputs changes (the engine tells, or the list is opened), the device in
// use staying selected by its endpoint id; the saved choice ("通道" and "通道标识" in "配置.ini")
// opened; a new choice saved and applied at once. An item stands for the device it showed when it was
// filled, by that device's endpoint id, whatever numbers the devices have by the time it is picked.
#include <string>
#include <vector>

#include "platform/form.h"

namespace soundpad {

void FillAndOpenOutputDevice(form::Form& main);

// The endpoint ids of the box's items as they were when it was last filled (item i is the i-th device of
// that listing); empty for a device that gave none.
const std::vector<std::wstring>& DeviceBoxIds();
// The endpoint id of the main device asked for last; empty for the system's default. GUI thread.
std::wstring MainDeviceId();
// Whether the output of `endpointId` was among the active ones when the engine listed them last.
bool OutputListed(const std::wstring& endpointId);

}  // namespace soundpad
