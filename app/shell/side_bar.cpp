#include "app/shell/side_bar.h"

#include "skin/skin_object.h"

namespace shell {
namespace {

// The short name written downwards, one character a line with an empty line between two characters.
constexpr wchar_t kShortNameVertical[] = L"澜\r\n\r\n汐\r\n\r\n音\r\n\r\n效";
constexpr skin::Colour kShortNameColour = 0xFF8800;

form::FormSpec SideBarSpec() {
  form::FormSpec layout;
  layout.width = 22;
  layout.height = 150;
  layout.toolWindow = true;
  layout.controls = {
      {form::Kind::Button, L"按钮1", 0, 0, 22, 150, kShortNameVertical, L"", 0, {}, BS_MULTILINE}};
  return layout;
}

form::Form& MakeSideBar() {
  static form::Form window(SideBarSpec());
  // A close request (Alt+F4 while it has the focus, or WM_CLOSE from another program) is refused: the side
  // bar lives until the main window destroys it, or edge docking would lose it for good. Hiding it would not
  // last either, since the docking timer shows it again while the main window is tucked away.
  window.onCloseRequest = [] { return false; };
  return window;
}

}  // namespace

void AttachSideBarSkin(form::Form& sideBar) {
  skin::AttachOptions options;
  options.captionHeight = 0;
  options.captionEnabled = false;
  options.sizable = false;
  options.showHelp = false;
  options.showMainMenu = false;
  options.showTitle = false;
  skin::Skin().AttachWindow(sideBar.Hwnd(), options);
  skin::Skin().SetControlTextColor(sideBar.Control(L"按钮1"), kShortNameColour);
}

form::Form& SideBar() {
  static form::Form& window = MakeSideBar();
  return window;
}

}  // namespace shell
