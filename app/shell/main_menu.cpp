#include "app/shell/main_menu.h"

#include "app/shell/help_commands.h"
#include "app/shell/start_with_windows.h"
#include "app/shell/tray.h"
#include "app/soundpad/main_window.h"
#include "app/soundpad/texts.h"
#include "platform/dialogs.h"
#include "skin/skin_object.h"

namespace shell {
namespace {

constexpr UINT kCommandStartWithWindows = 40011;
constexpr UINT kCommandUpdate = 40012;
constexpr UINT kCommandCleanup = 40013;
constexpr UINT kCommandToTray = 40014;
constexpr UINT kCommandExit = 40015;

void ShowMainMenu(form::Form& main) {
  POINT at{};
  GetCursorPos(&at);
  form::ShowPopupMenu(main.Hwnd(), at,
                      {{kCommandStartWithWindows, L"设置开机启动"},
                       {kCommandUpdate, L"升级程序版本"},
                       {kCommandCleanup, L"清理系统垃圾"},
                       {kCommandToTray, L"最小化到托盘"},
                       {kCommandExit, L"退出软件程序"}});
}

}  // namespace

void ConnectMainMenu(form::Form& main) {
  main.OnCommand(kCommandStartWithWindows, [&main] { OpenStartWithWindowsWindow(main.Hwnd()); });
  main.OnCommand(kCommandUpdate, [&main] { ShowUpdateNotice(main.Hwnd()); });
  main.OnCommand(kCommandCleanup, [&main] { CleanTemporaryFiles(main); });
  main.OnCommand(kCommandToTray, [&main] { SlideAwayAndHide(main); });
  main.OnCommand(kCommandExit, [] { soundpad::FadeOutAndClose(); });
  main.OnClick(soundpad::text::kContactShop, [] { OpenShopPage(); });
  main.OnClick(soundpad::text::kContactWangwang, [] { OpenShopPage(); });
  main.OnClick(soundpad::text::kContactChat, [] { OpenChatContact(); });
}

void AttachMainMenu(form::Form& main) {
  skin::Skin().SetMainMenuHandler(main.Hwnd(), [&main] { ShowMainMenu(main); });
}

}  // namespace shell
