#pragma once
// The monitor device's menu: a right click on "组合框1" pops it up (monitor_choice.h), and a choice is
// saved and applied at once. Also reads the saved choice at start-up.
#include "platform/form.h"

namespace soundpad {

// Start-up, before the main device opens: takes the saved monitor as the choice in force and connects the
// right click of "组合框1".
void SetUpMonitorMenu(form::Form& main);

}  // namespace soundpad
