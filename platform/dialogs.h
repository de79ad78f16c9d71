#pragma once
// Pop-up menus, the open-file dialog and message boxes, as the program's windows use them.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace form {

struct MenuItem {
  UINT id;
  std::wstring text;
  bool checked = false;   // shown with a check mark
  bool disabled = false;  // shown greyed, cannot be chosen
};

// Pops up a menu with its top-left corner at `screen`. The chosen item arrives later as a WM_COMMAND with
// its id at `owner` (see Form::OnCommand), after the caller's handler has returned.
void ShowPopupMenu(HWND owner, POINT screen, const std::vector<MenuItem>& items);

// Pops up a menu the same way and returns the id of the item chosen as soon as the menu closes, 0 when it
// was dismissed. For a caller that must carry out the choice with what it knew when the menu opened.
UINT ChooseFromPopupMenu(HWND owner, POINT screen, const std::vector<MenuItem>& items);

// The same for a menu that must leave every window where it is in the Z order (the tray icon's menu): it is
// owned by a hidden window of the program, which becomes the foreground window instead of `target`. The
// chosen item is posted to `target` as a WM_COMMAND with its id.
void ShowPopupMenuAside(HWND target, POINT screen, const std::vector<MenuItem>& items);

// The system's open-file dialog with no filter, no title and no start folder. Empty when cancelled.
std::optional<std::wstring> ShowOpenFileDialog(HWND owner);

// A plain message box with an OK button; `flags` may add an icon (MB_ICONWARNING ...).
void ShowMessage(HWND owner, const std::wstring& text, const std::wstring& caption, UINT flags = 0);

}  // namespace form
