#pragma once
// The skin menu "换皮肤": a caption button of the main window's drawn frame opens it at the mouse.
#include "platform/form.h"

namespace shell {

// Connects the menu's commands to the main window (with its other control events).
void ConnectSkinMenu(form::Form& main);

// Adds the "换皮肤" caption button; the main window's frame must be drawn already.
void AddSkinMenuButton(form::Form& main);

}  // namespace shell
