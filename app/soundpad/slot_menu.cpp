#include "app/soundpad/slot_menu.h"

#include <utility>

#include "app/base/commands.h"
#include "app/base/program_folder.h"
#include "app/soundpad/naming_window.h"
#include "app/soundpad/slot_buttons.h"
#include "app/soundpad/slot_paths.h"
#include "app/soundpad/sound_trial.h"
#include "app/soundpad/texts.h"
#include "platform/dialogs.h"
#include "skin/controls/message_box.h"

namespace soundpad {
namespace {

constexpr int kMenuOffset = 3;

SlotMenuCalls& Calls() {
  static SlotMenuCalls calls;
  return calls;
}

void LoadHiddenWindows() {
  if (Calls().loadHiddenWindows) Calls().loadHiddenWindows();
}

// A chosen file is imported only when its first stretch decodes: one that never plays would take the slot's
// sound away. The naming window names it for `slot`, whatever right clicks came during the dialog or the
// trial.
void ImportCustomSound(form::Form& main, int slot) {
  std::optional<std::wstring> chosen = form::ShowOpenFileDialog(main.Hwnd());
  if (!chosen) return;
  TryDecodeThen(main, *chosen, [&main, file = *chosen, slot](bool plays) {
    if (!plays) {
      skin::controls::ShowSkinnedMessageBox(main.Hwnd(), text::kChosenNotAudio, MB_OK,
                                            text::kDefaultMessageCaption);
      return;
    }
    NamingWindow().SetTag(std::to_wstring(slot));
    ImportSoundFile(main, file);
  });
}

void SetHotkeyOf(int slot) {
  if (Calls().editHotkeyOf) Calls().editHotkeyOf(slot);
}

// The windows keep the slot they were opened for: each command gives its window the slot of the menu it was
// chosen from, so a later right click, a dismissed menu or another slot's menu leaves an open window alone.
// The command runs once this handler has returned (the open-file dialog has its own message loop).
void OnSlotRightClick(form::Form& main, int slot, POINT at) {
  LoadHiddenWindows();
  const UINT chosen = form::ChooseFromPopupMenu(main.Hwnd(), POINT{at.x + kMenuOffset, at.y + kMenuOffset},
                                                {{base::kSlotCustomSoundCommand, text::kSlotMenuCustomSound},
                                                 {base::kSlotSetHotkeyCommand, text::kSlotMenuHotkey}});
  if (chosen == base::kSlotCustomSoundCommand) main.Post([&main, slot] { ImportCustomSound(main, slot); });
  if (chosen == base::kSlotSetHotkeyCommand) main.Post([slot] { SetHotkeyOf(slot); });
}

// Makes room for this import's file: a file left by an earlier import that was never named must not be
// named into a slot in its place. False when one is there and cannot be removed.
bool ClearImportFile(const std::wstring& importFile) {
  if (DeleteFileW(importFile.c_str())) return true;
  return GetFileAttributesW(importFile.c_str()) == INVALID_FILE_ATTRIBUTES;
}

}  // namespace

bool ImportSoundFile(form::Form& main, const std::wstring& file) {
  LoadHiddenWindows();
  const std::wstring importFile = base::ProgramPath(text::kImportFile);
  if (!ClearImportFile(importFile) || !CopyFileW(file.c_str(), importFile.c_str(), FALSE)) {
    // A copy cut short (a full disk, a source still being written, a drive gone) leaves a piece behind.
    DeleteFileW(importFile.c_str());
    // The naming window may still be open for an earlier import whose file is gone now, or was superseded.
    if (NamingWindow().IsVisible()) {
      NamingWindow().Hide();
      NamingWindow().SetTopmost(false);
    }
    skin::controls::ShowSkinnedMessageBox(main.Hwnd(), text::kImportCopyFailed, MB_OK,
                                          text::kDefaultMessageCaption);
    return false;
  }
  NamingWindow().Show();
  NamingWindow().SetTopmost(true);
  return true;
}

void ConnectSlotMenu(form::Form& main, SlotMenuCalls calls) {
  Calls() = std::move(calls);
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    main.OnRightButtonUp(SlotButtonName(slot), [&main, slot](POINT at) { OnSlotRightClick(main, slot, at); });
  }
}

}  // namespace soundpad
