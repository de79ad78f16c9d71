#pragma once
// The switch of 音量均衡: a right click on the volume slider "滑块条1" pops up a menu whose first item,
// "音量均衡", is checked while it is on; choosing it turns it on or off at once. The sound playing keeps its
// level; the next press follows the switch. Stored as "音量均衡" in section "设置" of "配置.ini", "真" or
// "假"; missing means off. A choice that cannot be saved is not made, and the host is told.
#include <windows.h>

#include <string>

#include "platform/form.h"

namespace soundpad {

// The stored switch in `settingsFile` : on only for "真".
bool ReadSavedLevelling(const std::wstring& settingsFile);
// Stores it; false, with the file as it was, when it cannot be written.
bool SaveLevelling(const std::wstring& settingsFile, bool on);

// Start-up, before the first decode: the saved switch in force, the kept measurements read, and the right
// click of the slider connected.
void SetUpLevellingSwitch(form::Form& main);

}  // namespace soundpad
