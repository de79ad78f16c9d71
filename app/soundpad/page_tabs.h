#pragma once
// The drawn tab bar of the main window: four tabs on "图片框1", tab n showing page n - 1 of "选择夹1".
#include "platform/form.h"

namespace soundpad {

// Binds the program's tab bar to "图片框1" with its four tabs, the first selected.
void BuildPageTabs(form::Form& main);

}  // namespace soundpad
