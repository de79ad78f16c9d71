#pragma once
// The right-click menu of the sound buttons ("按钮菜单"): import a sound for the slot, or set its hotkey.
#include "platform/form.h"

namespace soundpad {

void ConnectSlotMenu(form::Form& main);

}  // namespace soundpad
