/*
 * Connects the levelling switch to the main window, the settings file and the loudness memory.
 * Set-up puts the saved value in force and registers the handlers; a right click then shows the
 * menu with the current state, and its command inverts that state, saves it, applies it and
 * refreshes the slot tips.
 */
#include "app/soundpad/loudness_switch.h"

#include "app/base/commands.h"
#include "app/base/program_folder.h"
#include "app/base/save_failed_notice.h"
#include "app/soundpad/loudness_memory.h"
#include "app/soundpad/slot_tips.h"
#include "app/soundpad/texts.h"
#include "platform/dialogs.h"
#include "platform/ini_store.h"
#include "platform/text_encoding.h"

namespace soundpad {
namespace {

constexpr int kMenuOffset = 3;

std::wstring SettingsFile() { return base::ProgramPath(text::kSettingsFile); }

void OnRightClick(form::Form& main, POINT at) {
  form::ShowPopupMenu(main.Hwnd(), POINT{at.x + kMenuOffset, at.y + kMenuOffset},
                      {{base::kLevellingCommand, text::kLevellingItem, LevellingOn(), false}});
}

void OnChoose(form::Form& main) {
  const bool on = !LevellingOn();
  // Saved before it is made: a choice that would be gone at the next start is not made.
  if (!SaveLevelling(SettingsFile(), on)) {
    base::TellNotSaved(main.Hwnd(), base::kLevellingNotSaved);
    return;
  }
  SetLevellingOn(on);
  RefreshAllSlotTips();
}

}  // namespace

bool ReadSavedLevelling(const std::wstring& settingsFile) {
  // Anything but the exact stored text for true counts as off.
  return platform::IniRead(settingsFile, platform::ToGbk(text::kSettingsSection),
                           platform::ToGbk(text::kLevellingKey)) == platform::ToGbk(text::kTrue);
}

bool SaveLevelling(const std::wstring& settingsFile, bool on) {
  return platform::IniWrite(settingsFile, platform::ToGbk(text::kSettingsSection),
                            platform::ToGbk(text::kLevellingKey),
                            platform::ToGbk(on ? text::kTrue : text::kFalse));
}

void SetUpLevellingSwitch(form::Form& main) {
  // The saved switch is needed first: StartLoudnessMemory puts it in force before it hooks the
  // decoders, whose measurements are written to disk only while it is on.
  StartLoudnessMemory(ReadSavedLevelling(SettingsFile()));
  SetLoudnessLearnedHook(main, &RefreshAllSlotTips);
  // Both handlers hold a reference to the form, so it must outlive them.
  main.OnRightButtonUp(text::kVolumeSlider, [&main](POINT at) { OnRightClick(main, at); });
  main.OnCommand(base::kLevellingCommand, [&main] { OnChoose(main); });
}

}  // namespace soundpad
