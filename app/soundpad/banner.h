#pragma once
// The banner of the main window: the picture panel bound to the canvas "画板1".
#include "platform/form.h"

namespace soundpad {

// Binds the program's picture panel to "画板1" with the banner picture stretched over it.
void BindBanner(form::Form& main);

}  // namespace soundpad
