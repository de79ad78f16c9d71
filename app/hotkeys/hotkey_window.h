#pragma once
// "选择快捷键组合（无=不需组合）": edits the hotkey of one sound slot. Loaded hidden at start-up, when it
// registers every saved hotkey; it owns the registrations and receives their feedback, so it lives until the
// program ends.
#include <functional>

#include "platform/form.h"

namespace hotkeys {

// What the window asks of the rest of the program: a slot's hotkey pressed (slot 1 to 60), the stop
// hotkey pressed, and a slot whose hotkey, or the holder of its refused one, has changed.
struct HotkeyCalls {
  std::function<void(int slot)> playSlot;
  form::Handler stop;
  std::function<void(int slot)> slotHotkeyChanged;
};
// Given before the window is loaded.
void SetHotkeyCalls(HotkeyCalls calls);

form::Form& HotkeyWindow();

// Shows the window for the record its tag names (the slot menu's "设置快捷键").
void OpenHotkeyWindow();

// What record `record` (0 to 60) holds registered now: its combination and its id, 0 when the system refused
// it, and then the record of this program that holds the same combination (-1 when none does). All zero
// (holder -1) before the window is loaded.
struct RegisteredHotkey {
  int modifiers = 0;
  int keyCode = 0;
  int id = 0;
  int holder = -1;
};
RegisteredHotkey RegisteredHotkeyOf(int record);

}  // namespace hotkeys
