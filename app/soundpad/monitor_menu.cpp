#include "app/soundpad/monitor_menu.h"

#include <string>
#include <vector>

#include "app/base/program_folder.h"
#include "app/base/save_failed_notice.h"
#include "app/soundpad/monitor_choice.h"
#include "app/soundpad/output_device.h"
#include "app/soundpad/texts.h"
#include "audio/audio_engine.h"
#include "platform/dialogs.h"
#include "platform/text_encoding.h"

namespace soundpad {
namespace {

constexpr int kMenuOffset = 3;

std::wstring SettingsFile() { return base::ProgramPath(text::kSettingsFile); }

std::vector<std::wstring> ItemNames(HWND box) {
  std::vector<std::wstring> names;
  const LRESULT count = SendMessageW(box, CB_GETCOUNT, 0, 0);
  for (LRESULT index = 0; index < count; ++index) {
    const LRESULT length = SendMessageW(box, CB_GETLBTEXTLEN, index, 0);
    std::wstring name(length > 0 ? static_cast<size_t>(length) : 0, L'\0');
    if (length > 0) SendMessageW(box, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(name.data()));
    names.push_back(name);
  }
  return names;
}

// The item of the device the main output plays on. Before the host ever picks one, the box shows its first
// item while the system's default device plays: the default is then the main device, and the first item is
// free to be the monitor.
int MainIndex(form::Form& main) {
  const std::wstring saved = MainDeviceId();
  const std::wstring playing = saved.empty() ? audio::DefaultDeviceId() : saved;
  const std::vector<std::wstring>& ids = DeviceBoxIds();
  for (size_t i = 0; i < ids.size(); ++i)
    if (!playing.empty() && ids[i] == playing) return static_cast<int>(i);
  return static_cast<int>(SendMessageW(main.Control(text::kDeviceBox), CB_GETCURSEL, 0, 0));
}

// The devices the menu shown last offered, in its order, and the main device's place among them: its
// commands name these, even when the box is filled again while the menu is open.
struct ShownMenu {
  std::vector<std::wstring> ids;
  int mainIndex = -1;
};

ShownMenu& Shown() {
  static ShownMenu shown;
  return shown;
}

void OnRightClick(form::Form& main, POINT at) {
  HWND box = main.Control(text::kDeviceBox);
  // Whatever came or went since the box was filled is looked for meanwhile: the box (and the next menu)
  // shows it once found.
  audio::RefreshOutputList();
  Shown() = {DeviceBoxIds(), MainIndex(main)};
  form::ShowPopupMenu(main.Hwnd(), POINT{at.x + kMenuOffset, at.y + kMenuOffset},
                      MonitorMenuItems(ItemNames(box), Shown().ids, Shown().mainIndex, MonitorChoice()));
}

void OnCommand(form::Form& main, UINT command) {
  const std::optional<std::wstring> chosen = MonitorOfCommand(command, Shown().ids, Shown().mainIndex);
  if (!chosen || *chosen == MonitorChoice()) return;
  // A device that has gone since the menu was shown is not taken: the monitor in force stays.
  if (!chosen->empty() && !OutputListed(*chosen)) {
    base::TellNotSaved(main.Hwnd(), text::kMonitorGone, text::kDeviceGoneCaption);
    return;
  }
  // Saved before it is made, as the main device's choice: one that cannot be saved would be gone at the
  // next start, so it is not made and the host is told.
  if (!SaveMonitor(SettingsFile(), *chosen)) {
    base::TellNotSaved(main.Hwnd(), base::kMonitorNotSaved);
    return;
  }
  SetMonitorChoice(*chosen);
  // Returns at once: the monitor opens on a thread of the engine's.
  const std::wstring mainId = MainDeviceId();
  audio::SetMonitor(MonitorToUse(*chosen, mainId.empty() ? audio::DefaultDeviceId() : mainId));
}

}  // namespace

void SetUpMonitorMenu(form::Form& main) {
  SetMonitorChoice(ReadSavedMonitor(SettingsFile()));
  main.OnRightButtonUp(text::kDeviceBox, [&main](POINT at) { OnRightClick(main, at); });
  for (UINT command = kNoMonitorCommand; command < kFirstMonitorDeviceCommand + kMostMonitorDevices;
       ++command)
    main.OnCommand(command, [&main, command] { OnCommand(main, command); });
}

}  // namespace soundpad
