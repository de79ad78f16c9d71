#include "app/shell/main_menu.h"

#include <utility>

#include "app/base/commands.h"
#include "app/shell/help_commands.h"
#include "app/shell/start_with_windows.h"
#include "app/shell/tray.h"
#include "platform/dialogs.h"
#include "skin/skin_object.h"

namespace shell {
namespace {

void ShowMainMenu(form::Form& main) {
  POINT at{};
  GetCursorPos(&at);
  form::ShowPopupMenu(main.Hwnd(), at,
                      {{base::kMenuStartWithWindowsCommand, L"设置开机启动"},
                       {base::kMenuUpdateCommand, L"升级程序版本"},
                       {base::kMenuCleanupCommand, L"清理系统垃圾"},
                       {base::kMenuToTrayCommand, L"最小化到托盘"},
                       {base::kMenuExitCommand, L"退出软件程序"}});
}

}  // namespace

void ConnectMainMenu(form::Form& main, form::Handler exitProgram) {
  main.OnCommand(base::kMenuStartWithWindowsCommand, [&main] { OpenStartWithWindowsWindow(main.Hwnd()); });
  main.OnCommand(base::kMenuUpdateCommand, [&main] { ShowUpdateNotice(main.Hwnd()); });
  main.OnCommand(base::kMenuCleanupCommand, [&main] { CleanTemporaryFiles(main); });
  main.OnCommand(base::kMenuToTrayCommand, [&main] { SlideAwayAndHide(main); });
  main.OnCommand(base::kMenuExitCommand, std::move(exitProgram));
}

void AttachMainMenu(form::Form& main) {
  skin::Skin().SetMainMenuHandler(main.Hwnd(), [&main] { ShowMainMenu(main); });
}

}  // namespace shell
