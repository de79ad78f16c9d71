#pragma once
// The keyboard in the program's small windows, the way dialog boxes handle it: the focus is in the control
// the host types into as soon as a window shows, comes back to where it was when the window is activated
// again, Enter in a box does what its window's confirm button does, and Esc does what its close box does.
#include <string_view>

#include "platform/form.h"

namespace form {

// Each time `window` is shown, `firstControl` gets the keyboard focus, with its whole text selected when it
// is an edit box (typing replaces it); when the window is activated again later, the control that had the
// focus when it was left gets it back. Connect once, after the window is loaded.
void KeepKeyboardFocus(Form& window, std::wstring_view firstControl);

// Enter pressed in `control` runs `handler` on the GUI thread once the key's message is done (the handler
// may show a modal message). Enter is not typed into the control. Connect once, after the window is loaded.
void OnEnterKey(Form& window, std::wstring_view control, Handler handler);

// Esc pressed anywhere in `window` (the window itself or any of its controls) asks the window to close, as
// its close box does, so the window's close-request handler decides what that means. Esc in a drop-down list
// that is open only closes the list. Connect once, after the window is loaded.
void CloseOnEscape(Form& window);

}  // namespace form
