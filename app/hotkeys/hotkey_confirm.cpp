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

  // The registration follows the file: a record that could not be saved keeps its old hotkey, which is the
  // one that comes back at the next start.
  if (!WriteRecord(store, record, position, workingModifier)) return ConfirmOutcome::kNotSaved;
  auto& id = ids[static_cast<std::size_t>(record)];
  if (unregisterHotkey) unregisterHotkey(id);
  id = registerHotkey ? registerHotkey(TextToNumber(workingModifier), KeyCodeAt(position)) : 0;
  return ConfirmOutcome::kSaved;
}

}  // namespace hotkeys
