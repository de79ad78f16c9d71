#pragma once
// The confirm button of the hotkey window: the duplicate rule, the write of the edited record and the
// replacement of its registration. The window itself only reacts to the outcome.
#include <string_view>

#include "app/hotkeys/hotkey_dispatch.h"
#include "app/hotkeys/hotkey_records.h"

namespace hotkeys {

enum class ConfirmOutcome {
  kIgnored,   // the tag names no record: nothing happens, the window stays as it is
  kTaken,     // some record already holds the combination: nothing written, the window shows kTakenMessage
  kSaved,     // written and registered again: the window hides
  kNotSaved,  // the file could not be written: nothing changed, the old registration stays, the window says
              // so
};

// `editingTag`: the window's tag text; `listPosition`: the key list's selection (-1 for none);
// `workingModifier`: the key list's tag text. On kSaved, ids[record] holds the new id (0 when refused).
ConfirmOutcome ConfirmRecord(RecordStore& store, std::string_view editingTag, int listPosition,
                             std::string_view workingModifier, HotkeyIds& ids,
                             const RegisterFunction& registerHotkey,
                             const UnregisterFunction& unregisterHotkey);

}  // namespace hotkeys
