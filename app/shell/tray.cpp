#include "app/shell/tray.h"

#include <utility>

#include "app/base/commands.h"
#include "app/shell/help_commands.h"
#include "platform/dialogs.h"
#include "platform/tray_icon.h"
#include "resources/art_ids.h"

namespace shell {
namespace {

constexpr wchar_t kTrayTip[] = L"澜汐音效台";
constexpr int kSlideSteps = 255;
constexpr int kSlideStartX = 400;
constexpr int kSlideStartY = 220;

form::TrayIcon& Icon() {
  static form::TrayIcon icon;
  return icon;
}

// Loaded on the first call and kept, so reinstalling the icon reuses the handle instead of loading
// another.
HICON TrayPicture() {
  static HICON icon = static_cast<HICON>(LoadImageW(
      GetModuleHandleW(nullptr), MAKEINTRESOURCEW(art::kIconTray), IMAGE_ICON, 64, 64, LR_DEFAULTCOLOR));
  return icon;
}

// The display state as the tray commands read it: 0 normal, 2 minimised, 3 maximised.
int DisplayState(HWND window) {
  if (IsIconic(window)) return 2;
  if (IsZoomed(window)) return 3;
  return 0;
}

void MakeNormal(HWND window) {
  if (IsIconic(window) || IsZoomed(window)) ShowWindow(window, SW_RESTORE);
}

// Measures against the primary monitor's full size, taskbar included: a window 600 wide on a 1920
// wide screen gets x = (1920 - 600) / 2 = 660.
void CentreOnScreen(HWND window) {
  RECT rc{};
  GetWindowRect(window, &rc);
  int width = rc.right - rc.left, height = rc.bottom - rc.top;
  int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
  int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ShowCentred(form::Form& main) {
  main.Show();
  // Restoring comes before centring, which must measure the window's normal size, not its
  // minimised or maximised one.
  MakeNormal(main.Hwnd());
  CentreOnScreen(main.Hwnd());
}

void ShowTrayMenu(form::Form& main) {
  POINT at{};
  GetCursorPos(&at);
  // Owned by a hidden window: "显示程序窗口" leaves a covered main window where it is, behind the others.
  form::ShowPopupMenuAside(main.Hwnd(), at,
                           {{base::kTrayShopCommand, L"音视频设备网"},
                            {base::kTrayCustomSoftwareCommand, L"音频软件定制"},
                            {base::kTrayShowCommand, L"显示程序窗口"},
                            {base::kTrayHideCommand, L"隐藏程序窗口"},
                            {base::kTrayExitCommand, L"完全退出程序"}});
}

void OnTrayEvent(form::Form& main, LPARAM mouseMessage) {
  switch (mouseMessage) {
    case WM_RBUTTONUP:
    case WM_CONTEXTMENU:
      ShowTrayMenu(main);
      break;
    // A left click toggles the window and hides it at once, without the slide that the menu's hide
    // command makes.
    case WM_LBUTTONUP:
      if (main.IsVisible()) {
        main.Hide();
      } else {
        ShowCentred(main);
      }
      break;
    default:
      break;
  }
}

}  // namespace

void ShowMainWindow(form::Form& main) {
  if (!main.IsVisible()) ShowCentred(main);
}

void SlideAwayAndHide(form::Form& main) {
  HWND window = main.Hwnd();
  // A normal window (state 0) moves from (401, 221) to (655, 475), one pixel each way per step;
  // state 2 or 3 shifts the path by that many pixels. There is no timer: the loop holds the
  // calling thread until the last step.
  for (int i = 1; i <= kSlideSteps; ++i) {
    int state = DisplayState(window);
    SetWindowPos(window, nullptr, kSlideStartX + state + i, kSlideStartY + state + i, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    UpdateWindow(window);
  }
  // Must precede Hide: SW_RESTORE also shows a window, so restoring afterwards would bring it
  // back.
  MakeNormal(window);
  main.Hide();
}

void ConnectTray(form::Form& main, form::Handler exitProgram) {
  main.OnMessage(base::kTrayMessage, [&main](WPARAM, LPARAM lParam) -> LRESULT {
    OnTrayEvent(main, LOWORD(lParam));
    return 0;
  });
  main.OnMessage(form::TrayIcon::TaskbarCreatedMessage(), [&main](WPARAM, LPARAM) -> LRESULT {
    InstallTray(main);
    return 0;
  });
  main.OnCommand(base::kTrayShopCommand, [] { OpenShopPage(); });
  main.OnCommand(base::kTrayCustomSoftwareCommand, [&main] { ShowCustomSoftwareNotice(main.Hwnd()); });
  main.OnCommand(base::kTrayShowCommand, [&main] { ShowMainWindow(main); });
  main.OnCommand(base::kTrayHideCommand, [&main] { SlideAwayAndHide(main); });
  main.OnCommand(base::kTrayExitCommand, std::move(exitProgram));
}

void InstallTray(form::Form& main) {
  Icon().Install(main.Hwnd(), base::kTrayMessage, TrayPicture(), kTrayTip);
}

void RemoveTray() { Icon().Remove(); }

}  // namespace shell
