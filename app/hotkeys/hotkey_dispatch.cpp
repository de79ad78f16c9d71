/*
 * Registers the hotkey records and turns a delivered id back into an action by comparing it with
 * the ids kept from registration. An entry's index is its record number in both arrays, and an id
 * of 0 marks a refused record.
 */
#include "app/hotkeys/hotkey_dispatch.h"

namespace hotkeys {

HotkeyIds RegisterAll(RecordStore& store, const RegisterFunction& registerHotkey,
                      RecordBindings* registered) {
  HotkeyIds ids{};
  for (int record = 0; record < kRecordCount; ++record) {
    RecordBinding binding = ReadBinding(store, record);
    // Kept whether or not the registration succeeds, since RecordHoldingSameHotkey needs the
    // combination of refused records too.
    if (registered) (*registered)[static_cast<std::size_t>(record)] = binding;
    ids[static_cast<std::size_t>(record)] = registerHotkey(binding.modifiers, binding.keyCode);
  }
  return ids;
}

int RecordHoldingSameHotkey(const HotkeyIds& ids, const RecordBindings& bindings, int record) {
  if (record < 0 || record >= kRecordCount) return -1;
  const RecordBinding& mine = bindings[static_cast<std::size_t>(record)];
  if (ids[static_cast<std::size_t>(record)] != 0 || mine.keyCode == 0 || mine.keyCode == kNoKey) return -1;
  for (int other = 0; other < kRecordCount; ++other) {
    const auto index = static_cast<std::size_t>(other);
    if (other != record && ids[index] != 0 && bindings[index].modifiers == mine.modifiers &&
        bindings[index].keyCode == mine.keyCode)
      return other;
  }
  return -1;
}

void DispatchHotkey(const HotkeyIds& ids, int deliveredId, const std::function<void(int slot)>& playSlot,
                    const std::function<void()>& stop) {
  if (deliveredId == 0) return;
  for (int record = 0; record < kRecordCount; ++record) {
    if (ids[static_cast<std::size_t>(record)] != deliveredId) continue;
    if (record == kStopRecord) {
      if (stop) stop();
    } else if (playSlot) {
      // Slots count from 1: record 0 plays slot 1 and record 59 plays slot 60.
      playSlot(record + 1);
    }
  }
}

}  // namespace hotkeys
