#include "app/shell/notice.h"

#include "platform/dialogs.h"

namespace shell {

void ShowNotice(HWND owner, const std::wstring& caption, const std::wstring& text) {
  form::ShowMessage(owner, text, caption);
}

}  // namespace shell
