#pragma once
// A combination in the words the hotkey window shows for it: the texts of its modifier buttons and the key's
// entry in the key list, joined by the window's "+".
#include <string>

namespace hotkeys {

// "CTRL+A", "AIL+F5", "1" (the keypad key 97); modifier sums that only a hand-edited file holds name each
// modifier, Ctrl first. A key code outside the key list is named by its number. Empty when `keyCode` is
// no key (0 or -1).
std::wstring HotkeyWords(int modifiers, int keyCode);

}  // namespace hotkeys
