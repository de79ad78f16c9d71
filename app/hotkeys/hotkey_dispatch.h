#pragma once
// Registration ids of the 61 hotkey records and what a pressed hotkey does. The system hotkey facility is
// reached through the two functions below, so the rules run without it.
#include <array>
#include <functional>

#include "app/hotkeys/hotkey_records.h"

namespace hotkeys {

// Entry N: the id the hotkey service returned for record N, 0 when that registration was refused.
using HotkeyIds = std::array<int, kRecordCount>;

// Registers one combination (program modifier code, virtual-key code) and returns its id, 0 when refused.
using RegisterFunction = std::function<int(int modifiers, int keyCode)>;
// Frees the combination registered under an id; an id of 0 must be harmless.
using UnregisterFunction = std::function<void(int id)>;

// The combination each record was registered with, by record number.
using RecordBindings = std::array<RecordBinding, kRecordCount>;

// Start-up: registers records 0 to 60 in ascending order, so when two records hold the same combination the
// lower-numbered one gets it. Records without a key are passed on all the same; the service refuses them.
// `registered`, when given, receives the combination of each record as it was registered.
HotkeyIds RegisterAll(RecordStore& store, const RegisterFunction& registerHotkey,
                      RecordBindings* registered = nullptr);

// Whose registration keeps record `record` from working: the lowest other record registered with exactly the
// same modifiers and key that the system granted. -1 when record `record` was granted its own id, has no key
// (0 or -1), or no record of the program holds its combination (another program does).
int RecordHoldingSameHotkey(const HotkeyIds& ids, const RecordBindings& bindings, int record);

// A pressed hotkey with id `deliveredId`: every entry is compared; record N < 60 plays slot N + 1, record 60
// stops playback. Id 0 is never delivered by the service and is ignored, since it marks refused records.
void DispatchHotkey(const HotkeyIds& ids, int deliveredId, const std::function<void(int slot)>& playSlot,
                    const std::function<void()>& stop);

}  // namespace hotkeys
