/*
 * Passes notices to the skinned message box, which takes text before caption.
 */
#include "app/shell/notice.h"

#include "skin/controls/message_box.h"

namespace shell {

void ShowNotice(HWND owner, const std::wstring& caption, const std::wstring& text) {
  skin::controls::ShowSkinnedMessageBox(owner, text, MB_OK, caption);
}

}  // namespace shell
