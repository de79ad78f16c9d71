#pragma once
// The sixty sound buttons: their names and their places on the first three pages of "选择夹1".
#include <string>

#include "platform/form.h"

namespace soundpad {

// "按钮" + N, the name of sound slot N's button.
std::wstring SlotButtonName(int slot);

// Slot N's button as placed on the form (1 to 60).
form::ControlSpec SlotButtonSpec(int slot);

}  // namespace soundpad
