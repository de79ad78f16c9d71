#pragma once
// The main menu "菜单按钮", opened by the main-menu caption button of the main window's drawn frame.
#include "platform/form.h"

namespace shell {

// Connects the menu's commands, `exitProgram` ending the program ("退出软件程序"); the menu itself is
// attached to the caption button by AttachMainMenu once the window's frame is drawn.
void ConnectMainMenu(form::Form& main, form::Handler exitProgram);
void AttachMainMenu(form::Form& main);

}  // namespace shell
