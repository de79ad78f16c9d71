#pragma once
// The notification-area icon. Explorer forgets every icon when it restarts and then broadcasts the
// "TaskbarCreated" message; the owner reinstalls the icon on that message.
#include <windows.h>

#include <string>

namespace form {

class TrayIcon {
 public:
  ~TrayIcon() { Remove(); }
  // Installs the icon, or replaces it when it is already there. Mouse events arrive at `owner` as
  // `callbackMessage` with lParam = the mouse message (WM_LBUTTONUP, WM_RBUTTONUP, ...). `owner` is let
  // receive "TaskbarCreated" also when the program runs elevated.
  bool Install(HWND owner, UINT callbackMessage, HICON icon, const std::wstring& tip);
  void Remove();

  // The message Explorer broadcasts after a restart.
  static UINT TaskbarCreatedMessage();

 private:
  HWND owner_ = nullptr;
  bool installed_ = false;
};

}  // namespace form
