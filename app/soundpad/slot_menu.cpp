#include "app/soundpad/slot_menu.h"

#include "app/hotkeys/hotkey_window.h"
#include "app/soundpad/main_window_layout.h"
#include "app/soundpad/naming_window.h"
#include "app/soundpad/program_folder.h"
#include "app/soundpad/slot_paths.h"
#include "app/soundpad/texts.h"
#include "platform/dialogs.h"

namespace soundpad {
namespace {

constexpr UINT kCommandCustomSound = 40101;
constexpr UINT kCommandSetHotkey = 40102;
constexpr int kMenuOffset = 3;

// The commands do not know the slot: the right click leaves it in the tags of the two windows they open.
void OnSlotRightClick(form::Form& main, int slot, POINT at) {
  form::ShowPopupMenu(
      main.Hwnd(), POINT{at.x + kMenuOffset, at.y + kMenuOffset},
      {{kCommandCustomSound, text::kSlotMenuCustomSound}, {kCommandSetHotkey, text::kSlotMenuHotkey}});
  hotkeys::HotkeyWindow().SetTag(std::to_wstring(slot - 1));
  NamingWindow().SetTag(std::to_wstring(slot));
}

// Any file is accepted; whether it plays is the audio engine's business at the next click.
void ImportCustomSound(form::Form& main) {
  std::optional<std::wstring> chosen = form::ShowOpenFileDialog(main.Hwnd());
  if (!chosen) return;
  ImportSoundFile(*chosen);
}

}  // namespace

void ImportSoundFile(const std::wstring& file) {
  CopyFileW(file.c_str(), ProgramPath(text::kImportFile).c_str(), FALSE);
  NamingWindow().Show();
  NamingWindow().SetTopmost(true);
}

void ConnectSlotMenu(form::Form& main) {
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    main.OnRightButtonUp(SlotButtonName(slot), [&main, slot](POINT at) { OnSlotRightClick(main, slot, at); });
  }
  main.OnCommand(kCommandCustomSound, [&main] { ImportCustomSound(main); });
  main.OnCommand(kCommandSetHotkey, [] { hotkeys::OpenHotkeyWindow(); });
}

}  // namespace soundpad
