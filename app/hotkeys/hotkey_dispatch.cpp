/*
 * Turns saved combinations into registration ids at start-up, and later turns a delivered id back
 * into a record number, which is the index where that id is stored.
 */
#include "app/hotkeys/hotkey_dispatch.h"

namespace hotkeys {

HotkeyIds RegisterAll(RecordStore& store, const RegisterFunction& registerHotkey,
                      RecordBindings* registered) {
  HotkeyIds ids{};
  for (int record = 0; record < kRecordCount; ++record) {
    RecordBinding binding = ReadBinding(store, record);
    if (registered) (*registered)[static_cast<std::size_t>(record)] = binding;
    ids[static_cast<std::size_t>(record)] = registerHotkey(binding.modifiers, binding.keyCode);
  }
  return ids;
}

void DispatchHotkey(const HotkeyIds& ids, int deliveredId, const std::function<void(int slot)>& playSlot,
                    const std::function<void()>& stop) {
  if (deliveredId == 0) return;
  for (int record = 0; record < kRecordCount; ++record) {
    // The search goes on after a match, so if two entries held the same id both would act.
    if (ids[static_cast<std::size_t>(record)] != deliveredId) continue;
    if (record == kStopRecord) {
      if (stop) stop();
    } else if (playSlot) {
      playSlot(record + 1);
    }
  }
}

}  // namespace hotkeys
