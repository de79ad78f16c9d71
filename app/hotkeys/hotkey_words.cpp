/*
 * Builds the readable form of a combination by testing each modifier bit and then looking the key
 * code up in the key list.
 */
#include "app/hotkeys/hotkey_words.h"

#include "app/hotkeys/hotkey_records.h"
#include "app/hotkeys/hotkey_texts.h"

namespace hotkeys {

std::wstring HotkeyWords(int modifiers, int keyCode) {
  if (keyCode <= 0) return {};
  std::wstring words;
  // Puts the plus sign before each part except the first: modifiers 5 with key 65 give
  // "CTRL+AIL+A".
  auto add = [&words](std::wstring_view part) {
    if (!words.empty()) words += kPlusLabelText;
    words += part;
  };
  if (modifiers & kModifierCtrl) add(kCtrlButtonText);
  if (modifiers & kModifierShift) add(kShiftButtonText);
  if (modifiers & kModifierAlt) add(kAltButtonText);
  for (const KeyEntry& entry : kKeyList) {
    if (entry.keyCode != keyCode) continue;
    add(std::wstring(entry.text.begin(), entry.text.end()));
    return words;
  }
  add(L"键码" + std::to_wstring(keyCode));
  return words;
}

}  // namespace hotkeys
