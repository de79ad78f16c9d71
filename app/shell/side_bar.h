#pragma once
// The floating side bar that stands beside the main window when it is tucked away at the right screen edge.
#include "platform/form.h"

namespace shell {

form::Form& SideBar();

// Gives the side bar the drawn frame: no caption, no buttons, no title, not sizable.
void AttachSideBarSkin(form::Form& sideBar);

}  // namespace shell
