#pragma once
// The tray icon with its menu "托盘菜单", and the commands that show, hide and end the program.
#include "platform/form.h"

namespace shell {

// `exitProgram` ends the program ("完全退出程序").
void ConnectTray(form::Form& main, form::Handler exitProgram);
// Installs the tray icon, or installs it again (the close request does this every time).
void InstallTray(form::Form& main);
void RemoveTray();

// "显示程序窗口": a hidden window is shown, centred on the screen; a visible one is left alone.
void ShowMainWindow(form::Form& main);
// "隐藏程序窗口" and "最小化到托盘": slide the window away down and right, then hide it.
void SlideAwayAndHide(form::Form& main);

}  // namespace shell
