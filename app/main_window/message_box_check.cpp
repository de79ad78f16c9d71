#include "app/main_window/message_box_check.h"

#include "app/base/commands.h"
#include "skin/controls/message_box.h"

namespace main_window {

void AcceptMessageBoxCheck(form::Form& main) {
  const UINT message = RegisterWindowMessageW(base::kMessageBoxCheckMessage);
  if (!message) return;
  main.OnMessage(message, [&main](WPARAM, LPARAM) -> LRESULT {
    // Posted, so the box's modal loop runs outside any other handler.
    skin::controls::ShowSkinnedMessageBox(main.Hwnd(), L"这是一个皮肤消息框。", MB_OK,
                                          kMessageBoxCheckCaption);
    return 0;
  });
}

}  // namespace main_window
