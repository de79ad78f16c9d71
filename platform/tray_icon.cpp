#include "platform/tray_icon.h"

#include <shellapi.h>

#include "platform/message_filter.h"

namespace form {
namespace {
constexpr UINT kTrayIconId = 1;
}

bool TrayIcon::Install(HWND owner, UINT callbackMessage, HICON icon, const std::wstring& tip) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof(data);
  data.hWnd = owner;
  data.uID = kTrayIconId;
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = callbackMessage;
  data.hIcon = icon;
  lstrcpynW(data.szTip, tip.c_str(), ARRAYSIZE(data.szTip));
  // Explorer runs below an elevated program: without this its restart would never reach the owner, and the
  // icon (the only way back to a window hidden to the tray) would not come back.
  platform::LetMessagesThrough(owner, {TaskbarCreatedMessage()});
  // Modify first: after Explorer restarted, or the first time, the icon is not there and Add is needed.
  bool ok = (installed_ && owner_ == owner && Shell_NotifyIconW(NIM_MODIFY, &data)) ||
            Shell_NotifyIconW(NIM_ADD, &data);
  if (ok) {
    owner_ = owner;
    installed_ = true;
  }
  return ok;
}

void TrayIcon::Remove() {
  if (!installed_) return;
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof(data);
  data.hWnd = owner_;
  data.uID = kTrayIconId;
  Shell_NotifyIconW(NIM_DELETE, &data);
  installed_ = false;
}

UINT TrayIcon::TaskbarCreatedMessage() {
  static const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
  return message;
}

}  // namespace form
