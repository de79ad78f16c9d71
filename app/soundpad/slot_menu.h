#pragma once
// The right-click menu of the sound buttons ("按钮菜单"): import a sound for the slot, or set its hotkey.
#include <functional>
#include <string>

#include "platform/form.h"

namespace soundpad {

// What the menu asks of the rest of the program: the windows loaded hidden after the first paint, loaded
// now when they are not yet (the naming and hotkey windows among them), and the hotkey window opened for a
// slot ("设置快捷键").
struct SlotMenuCalls {
  form::Handler loadHiddenWindows;
  std::function<void(int slot)> editHotkeyOf;
};

void ConnectSlotMenu(form::Form& main, SlotMenuCalls calls);

// The import of "自定义音效" once a file is chosen (and found to play): copies it to the import file
// "mp3\.mp3" and shows the naming window, which names it for the slot in its tag. When the copy fails, or an
// earlier import's file is there and cannot be removed, a message over `main` says so, the naming window is
// not shown and nothing of the slot changes; returns false. The hidden windows are loaded through the calls
// ConnectSlotMenu was given.
bool ImportSoundFile(form::Form& main, const std::wstring& file);

}  // namespace soundpad
