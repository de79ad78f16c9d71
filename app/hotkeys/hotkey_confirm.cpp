#include "app/hotkeys/hotkey_confirm.h"

#include <string>

namespace hotkeys {

ConfirmOutcome ConfirmRecord(RecordStore& store, std::string_view editingTag, int listPosition,
                             std::string_view workingModifier, HotkeyIds& ids,
                             const RegisterFunction& registerHotkey,
                             const UnregisterFunction& unregisterHotkey) {
  int record = RecordFromTag(editingTag);
  if (record < 0) return ConfirmOutcome::kIgnored;
  int position = KeyCodeAt(listPosition) == kNoKey ? kNoKey : listPosition;
  if (IsTakenCombination(store, workingModifier, std::to_string(position))) return ConfirmOutcome::kTaken;

  WriteRecord(store, record, position, workingModifier);
  auto& id = ids[static_cast<std::size_t>(record)];
  if (unregisterHotkey) unregisterHotkey(id);
  id = registerHotkey ? registerHotkey(TextToNumber(workingModifier), KeyCodeAt(position)) : 0;
  return ConfirmOutcome::kSaved;
}

}  // namespace hotkeys
