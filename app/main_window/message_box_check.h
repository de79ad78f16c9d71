#pragma once
// A way for the end-to-end tests to see the skinned message box on the running program before a notice of
// the program uses it: the main window answers a registered window message that nothing in the program sends
// and no user action can, by showing a skinned message box with an OK button.
#include "platform/form.h"

namespace main_window {

inline constexpr wchar_t kMessageBoxCheckCaption[] = L"皮肤消息框";

void AcceptMessageBoxCheck(form::Form& main);

}  // namespace main_window
