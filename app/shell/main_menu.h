#pragma once
// The main menu "菜单按钮", opened by the main-menu caption button of the main window's drawn frame, and the
// three contact buttons of the main window.
#include "platform/form.h"

namespace shell {

// Connects the menu's commands and the contact buttons; the menu itself is attached to the caption button
// by AttachMainMenu once the window's frame is drawn.
void ConnectMainMenu(form::Form& main);
void AttachMainMenu(form::Form& main);

}  // namespace shell
