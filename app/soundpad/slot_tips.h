#pragma once
// The tooltip of every sound button: what the slot holds and whether its hotkey works (see slot_tip_text.h).
// The windows that change a slot (the naming window, the hotkey window) refresh its tip at once.
#include <windows.h>

#include <functional>
#include <string>
#include <unordered_set>

#include "platform/form.h"
#include "skin/gdiplus/tooltip.h"

namespace soundpad {

// The tips of a set of buttons, all in one tooltip window owned by their top-level window. While a menu of
// that window is open no tip shows: a tip shown at the right click would stay over the menu it opened.
class ButtonTips {
 public:
  ButtonTips() = default;
  ~ButtonTips();
  ButtonTips(const ButtonTips&) = delete;
  ButtonTips& operator=(const ButtonTips&) = delete;

  bool Create(HWND owner);
  // The button's tip from now on; the button becomes a tool of the tooltip with its first text.
  void Set(HWND button, const std::wstring& text);
  std::wstring Text(HWND button) const;
  HWND Tooltip() const { return tooltip_.Hwnd(); }

 private:
  void StopWatchingMenus();

  skin::gdiplus::TooltipControl tooltip_;
  std::unordered_set<HWND> tools_;
  HWND owner_ = nullptr;  // whose menus hide the tips
};

// A slot's hotkey as registered now (see slot_tip_text.h for the fields): asked of the hotkey window.
struct SlotHotkey {
  int modifiers = 0;
  int keyCode = 0;
  int registrationId = 0;
  int holderRecord = -1;
};
using SlotHotkeyLookup = std::function<SlotHotkey(int slot)>;

// Start-up: reads every slot's name and sound path on a thread of its own (once the slot paths are
// re-based), then gives the sixty buttons of `main` their tips on the GUI thread, each slot's hotkey as
// `hotkeyOf` tells it.
void StartSlotTips(form::Form& main, SlotHotkeyLookup hotkeyOf);

// After slot `slot`'s name, sound or hotkey changed (GUI thread): its tip says so from now on. A change
// that comes before the start-up has given the tips is read again when it does.
void RefreshSlotTip(int slot);
// Every slot's tip read again (GUI thread): after 音量均衡 was switched, or sounds were measured.
void RefreshAllSlotTips();

}  // namespace soundpad
