#include "app/soundpad/slot_menu.h"

#include "app/hotkeys/hotkey_window.h"
#include "app/soundpad/main_window.h"
#include "app/soundpad/main_window_layout.h"
#include "app/soundpad/naming_window.h"
#include "app/soundpad/program_folder.h"
#include "app/soundpad/slot_paths.h"
#include "app/soundpad/sound_trial.h"
#include "app/soundpad/texts.h"
#include "platform/dialogs.h"
#include "skin/controls/message_box.h"

namespace soundpad {
namespace {

constexpr UINT kCommandCustomSound = 40101;
constexpr UINT kCommandSetHotkey = 40102;
constexpr int kMenuOffset = 3;

// The commands do not know the slot: the right click leaves it in the tags of the two windows they open.
void OnSlotRightClick(form::Form& main, int slot, POINT at) {
  LoadHiddenWindows();
  form::ShowPopupMenu(
      main.Hwnd(), POINT{at.x + kMenuOffset, at.y + kMenuOffset},
      {{kCommandCustomSound, text::kSlotMenuCustomSound}, {kCommandSetHotkey, text::kSlotMenuHotkey}});
  hotkeys::HotkeyWindow().SetTag(std::to_wstring(slot - 1));
  NamingWindow().SetTag(std::to_wstring(slot));
}

// A chosen file is imported only when its first stretch decodes: one that never plays would take the slot's
// sound away. The slot is the one of the right click, whatever another right click did during the trial.
void ImportCustomSound(form::Form& main) {
  std::optional<std::wstring> chosen = form::ShowOpenFileDialog(main.Hwnd());
  if (!chosen) return;
  const std::wstring slot = NamingWindow().Tag();
  TryDecodeThen(main, *chosen, [&main, file = *chosen, slot](bool plays) {
    if (!plays) {
      skin::controls::ShowSkinnedMessageBox(main.Hwnd(), text::kChosenNotAudio, MB_OK,
                                            text::kDefaultMessageCaption);
      return;
    }
    NamingWindow().SetTag(slot);
    ImportSoundFile(main, file);
  });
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
  const std::wstring importFile = ProgramPath(text::kImportFile);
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

void ConnectSlotMenu(form::Form& main) {
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    main.OnRightButtonUp(SlotButtonName(slot), [&main, slot](POINT at) { OnSlotRightClick(main, slot, at); });
  }
  main.OnCommand(kCommandCustomSound, [&main] { ImportCustomSound(main); });
  main.OnCommand(kCommandSetHotkey, [] { hotkeys::OpenHotkeyWindow(); });
}

}  // namespace soundpad
