#include "app/soundpad/message_box_check.h"

#include "skin/controls/message_box.h"

namespace soundpad {

void AcceptMessageBoxCheck(form::Form& main) {
  const UINT message = RegisterWindowMessageW(kMessageBoxCheckMessage);
  if (!message) return;
  main.OnMessage(message, [&main](WPARAM, LPARAM) -> LRESULT {
    // Posted, so the box's modal loop runs outside any other handler.
    skin::controls::ShowSkinnedMessageBox(main.Hwnd(), L"这是一个皮肤消息框。", MB_OK,
                                          kMessageBoxCheckCaption);
    return 0;
  });
}

}  // namespace soundpad
