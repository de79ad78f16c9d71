/*
 * Runs the window in which the host gives a sound slot or the stop button its hotkey, and owns the
 * registrations of all records. Creating the window registers every record of the file;
 * OpenHotkeyWindow then loads the record named by the window's tag, and Confirm saves it and
 * registers it again. A pressed hotkey arrives as a message to a hidden label and goes through
 * DispatchHotkey to the functions set by SetHotkeyCalls. Ids, combinations and the chosen modifier
 * sit in one shared State, so hiding the window loses no registration.
 */
#include "app/hotkeys/hotkey_window.h"

#include <utility>

#include "app/base/program_folder.h"
#include "app/base/save_failed_notice.h"
#include "app/hotkeys/hotkey_confirm.h"
#include "app/hotkeys/hotkey_dispatch.h"
#include "app/hotkeys/hotkey_records.h"
#include "app/hotkeys/hotkey_texts.h"
#include "app/hotkeys/ini_record_store.h"
#include "platform/dialogs.h"
#include "platform/form_keyboard.h"
#include "platform/hotkey_service.h"
#include "platform/text_encoding.h"
#include "skin/skin_object.h"

namespace hotkeys {
namespace {

// The numbers in these names do not follow the modifier codes: button 1 is Shift (code 2) and
// button 2 is Ctrl (code 1).
constexpr wchar_t kShiftButton[] = L"单选框1";
constexpr wchar_t kCtrlButton[] = L"单选框2";
constexpr wchar_t kAltButton[] = L"单选框3";
constexpr wchar_t kNoModifierButton[] = L"单选框4";
constexpr wchar_t kPlusLabel[] = L"标签2";
constexpr wchar_t kKeyListBox[] = L"组合框1";
constexpr wchar_t kCancelButton[] = L"按钮2";
constexpr wchar_t kConfirmButton[] = L"按钮1";
constexpr wchar_t kFeedbackLabel[] = L"标签1";

// "热键.ini" beside the program, read and written one value at a time.
std::wstring HotkeyFileOfProgram() { return HotkeyFilePath(base::ProgramPath(L"\\data")); }
IniRecordStore HotkeyFile() { return IniRecordStore(HotkeyFileOfProgram()); }

HotkeyCalls& TheCalls() {
  static HotkeyCalls calls;
  return calls;
}

void SlotHotkeyChanged(int slot) {
  if (TheCalls().slotHotkeyChanged) TheCalls().slotHotkeyChanged(slot);
}

// ids and bindings are both indexed by record number and must change together: a new id with an
// old combination would make RegisteredHotkeyOf and the tips wrong.
struct State {
  HotkeyIds ids{};
  RecordBindings bindings{};          // the combination behind each id
  std::string workingModifier = "0";  // what confirm stores and registers
  platform::HotkeyService service;
};

State& TheState() {
  static State state;
  return state;
}

form::FormSpec HotkeyWindowSpec() {
  using form::Kind;
  form::FormSpec layout;
  layout.caption = std::wstring(kWindowCaption);
  layout.width = 266;
  layout.height = 136;
  layout.toolWindow = true;
  layout.controls = {
      {Kind::RadioButton, kShiftButton, 8, 32, 50, 24, std::wstring(kShiftButtonText)},
      {Kind::RadioButton, kCtrlButton, 8, 56, 50, 24, std::wstring(kCtrlButtonText)},
      {Kind::RadioButton, kAltButton, 8, 80, 50, 24, std::wstring(kAltButtonText)},
      {Kind::RadioButton, kNoModifierButton, 8, 104, 50, 24, std::wstring(kNoModifierButtonText)},
      {Kind::Label, kPlusLabel, 83, 35, 16, 16, std::wstring(kPlusLabelText)},
      {Kind::ComboBox, kKeyListBox, 112, 32, 136, 20, L""},
      {Kind::Button, kCancelButton, 112, 104, 56, 22, std::wstring(kCancelButtonText)},
      {Kind::Button, kConfirmButton, 192, 104, 56, 22, std::wstring(kConfirmButtonText)},
      // Outside the client area, never seen: it only receives the hotkey feedback.
      {Kind::Label, kFeedbackLabel, 256, -48, 40, 24, L""},
  };
  return layout;
}

const wchar_t* ButtonFor(ModifierButton button) {
  switch (button) {
    case ModifierButton::kCtrl:
      return kCtrlButton;
    case ModifierButton::kShift:
      return kShiftButton;
    case ModifierButton::kAlt:
      return kAltButton;
    case ModifierButton::kNone:
      break;
  }
  // Reached for kNone, so a record without a known modifier checks the "none" button.
  return kNoModifierButton;
}

// The window is captured by reference, which holds because HotkeyWindow keeps it in a static.
// Start-up and Confirm both register through this function, so each hotkey reports to the same
// label.
RegisterFunction RegisterOn(form::Form& window) {
  return [&window](int modifiers, int keyCode) {
    return TheState().service.Register(window.Hwnd(), window.Control(kFeedbackLabel), modifiers, keyCode);
  };
}

void FillKeyList(form::Form& window) {
  HWND list = window.Control(kKeyListBox);
  // Added in kKeyList order because the selected index is itself the list position that is saved:
  // index 26 must be F1, whose key code is 112.
  for (const KeyEntry& entry : kKeyList) {
    std::wstring text(entry.text.begin(), entry.text.end());
    SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
}

void OnModifierButton(ModifierButton button) {
  TheState().workingModifier = std::string(ModifierText(button));
}

bool SameCombination(const RecordBinding& a, const RecordBinding& b) {
  return a.modifiers == b.modifiers && a.keyCode == b.keyCode;
}

// The tips of the refused records that share the combination `record` had or has now: the record that holds
// it for them may have changed.
void RefreshTipsSharing(const RecordBinding& before, const RecordBinding& after, int record) {
  const State& state = TheState();
  // Stops before the stop record, which has no slot and so no slot tip to refresh.
  for (int other = 0; other < kStopRecord; ++other) {
    const auto index = static_cast<std::size_t>(other);
    // A record with its own id depends on no other holder. If records 3 and 5 share a combination
    // that 3 holds, moving 3 to another key matches `before` for record 5, and slot 6 is told.
    if (other == record || state.ids[index] != 0) continue;
    if (SameCombination(state.bindings[index], before) || SameCombination(state.bindings[index], after))
      SlotHotkeyChanged(other + 1);
  }
}

// Saves the selection for the record in the window's tag. ConfirmRecord does the check, the write
// and the registration, and updates state.ids itself; what is left here is to tell the host or to
// bring the bindings and tips up to date.
void Confirm(form::Form& window) {
  IniRecordStore file = HotkeyFile();
  int position = static_cast<int>(SendMessageW(window.Control(kKeyListBox), CB_GETCURSEL, 0, 0));
  std::string tag = platform::ToGbk(window.Tag());
  State& state = TheState();
  ConfirmOutcome outcome = ConfirmRecord(
      file, tag, position < 0 ? kNoKey : position, state.workingModifier, state.ids, RegisterOn(window),
      [&window](int id) { TheState().service.Unregister(window.Hwnd(), id); });
  if (outcome == ConfirmOutcome::kTaken) {
    // Undoes the topmost state set by OpenHotkeyWindow before the message appears; it is set again
    // at the next opening.
    window.SetTopmost(false);
    form::ShowMessage(window.Hwnd(), std::wstring(kTakenMessage), L"");
  } else if (outcome == ConfirmOutcome::kNotSaved) {
    // The window stays open with the host's choice in it, so the host can try again or cancel.
    window.SetTopmost(false);
    base::TellNotSaved(window.Hwnd(), base::kHotkeyNotSaved);
  } else if (outcome == ConfirmOutcome::kSaved) {
    // Can be used as an index without a check: a tag that names no record gives kIgnored, not
    // kSaved.
    const int record = RecordFromTag(tag);
    // A copy, taken before the next line overwrites the entry, because RefreshTipsSharing needs
    // the old combination as well as the new one.
    const RecordBinding before = state.bindings[static_cast<std::size_t>(record)];
    state.bindings[static_cast<std::size_t>(record)] = ReadBinding(file, record);
    // Comes after the binding is replaced, so a listener that calls RegisteredHotkeyOf gets the
    // new combination and id.
    if (record != kStopRecord) SlotHotkeyChanged(record + 1);
    RefreshTipsSharing(before, state.bindings[static_cast<std::size_t>(record)], record);
    window.Hide();
  }
}

void OnCreated(form::Form& window) {
  FillKeyList(window);
  window.OnClick(kShiftButton, [] { OnModifierButton(ModifierButton::kShift); });
  window.OnClick(kCtrlButton, [] { OnModifierButton(ModifierButton::kCtrl); });
  window.OnClick(kAltButton, [] { OnModifierButton(ModifierButton::kAlt); });
  window.OnClick(kNoModifierButton, [] { OnModifierButton(ModifierButton::kNone); });
  window.OnClick(kCancelButton, [&window] { window.Hide(); });
  window.OnClick(kConfirmButton, [&window] { Confirm(window); });
  // A pressed hotkey plays its slot exactly as a click on the slot's button does, window shown or not.
  window.OnControlMessage(kFeedbackLabel, platform::kHotkeyFeedbackMessage, [](LPARAM id) {
    // The ids are read at each key press, so a hotkey changed by Confirm works without connecting
    // this handler again.
    DispatchHotkey(
        TheState().ids, static_cast<int>(id),
        [](int slot) {
          if (TheCalls().playSlot) TheCalls().playSlot(slot);
        },
        [] {
          if (TheCalls().stop) TheCalls().stop();
        });
  });
  // Every record at once: the file is read a single time, not twice for each record.
  IniRecordSnapshot records(HotkeyFileOfProgram());
  // Needs the window and its feedback label to exist, since each registration is tied to both.
  TheState().ids = RegisterAll(records, RegisterOn(window), &TheState().bindings);
  skin::Skin().AttachWindow(window.Hwnd());
  // The arrow and letter keys choose the key at once when the window opens.
  form::KeepKeyboardFocus(window, kKeyListBox);
  // Esc leaves the window as its close box does, saving nothing.
  form::CloseOnEscape(window);
}

}  // namespace

void SetHotkeyCalls(HotkeyCalls calls) { TheCalls() = std::move(calls); }

// The one hotkey window, built on the first call. The handlers are connected on that call alone;
// later calls return the same window.
form::Form& HotkeyWindow() {
  static form::Form window(HotkeyWindowSpec());
  static bool connected = false;
  if (!connected) {
    connected = true;
    window.onCreated = [] { OnCreated(HotkeyWindow()); };
    window.onCloseRequest = [] {
      HotkeyWindow().Hide();
      HotkeyWindow().SetTopmost(false);
      return false;  // the window owns the hotkey registrations: it must survive
    };
  }
  return window;
}

// The caller must have put the record number in the window's tag, which is read here and again by
// Confirm. Reading the record anew also drops whatever a cancelled edit left in the controls.
void OpenHotkeyWindow() {
  form::Form& window = HotkeyWindow();
  window.Show();
  window.SetTopmost(true);
  IniRecordStore file = HotkeyFile();
  OpenedRecord opened = OpenRecord(file, RecordFromTag(platform::ToGbk(window.Tag())));
  // BM_SETCHECK changes just the button it is sent to, so all four are cleared before one is
  // checked.
  for (const wchar_t* button : {kShiftButton, kCtrlButton, kAltButton, kNoModifierButton}) {
    SendMessageW(window.Control(button), BM_SETCHECK, BST_UNCHECKED, 0);
  }
  SendMessageW(window.Control(ButtonFor(opened.checkedButton)), BM_SETCHECK, BST_CHECKED, 0);
  // Set by hand because BM_SETCHECK sends no click, so OnModifierButton does not run.
  TheState().workingModifier = opened.workingModifier;
  // A position of kNoKey (-1) clears the selection.
  SendMessageW(window.Control(kKeyListBox), CB_SETCURSEL, opened.listPosition, 0);
}

// Answers from the registered state in memory, not from the file. A number outside 0 to 60 gives
// an empty result; before the window has registered its records, a valid one gives zeros and -1
// for the holder.
RegisteredHotkey RegisteredHotkeyOf(int record) {
  if (record < 0 || record >= kRecordCount) return {};
  const State& state = TheState();
  const auto index = static_cast<std::size_t>(record);
  return {state.bindings[index].modifiers, state.bindings[index].keyCode, state.ids[index],
          RecordHoldingSameHotkey(state.ids, state.bindings, record)};
}

}  // namespace hotkeys
