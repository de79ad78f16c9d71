#include "app/soundpad/output_device.h"

#include "app/hotkeys/hotkey_records.h"
#include "app/soundpad/audio_startup.h"
#include "app/soundpad/monitor_choice.h"
#include "app/soundpad/monitor_menu.h"
#include "app/soundpad/program_folder.h"
#include "app/soundpad/save_failed_notice.h"
#include "app/soundpad/saved_device.h"
#include "app/soundpad/texts.h"
#include "audio/audio_engine.h"
#include "platform/ini_store.h"
#include "platform/text_encoding.h"

namespace soundpad {
namespace {

constexpr int kLastDeviceNumber = 128;
constexpr int kSampleRate = 44100;
// Beside the number ("通道"), the endpoint id of the device it named when saved, in the same section: the
// number alone names another device once the device list changes between runs.
constexpr wchar_t kDeviceIdKey[] = L"通道标识";

std::string SettingsFile() { return platform::ToGbk(ProgramPath(text::kSettingsFile)); }

std::vector<std::wstring>& FilledIds() {
  static std::vector<std::wstring> ids;
  return ids;
}

std::wstring& MainId() {
  static std::wstring id;
  return id;
}

// Opens `device` on a worker (see audio_startup.h), then the monitor chosen beside it.
void OpenInBackground(int device, bool freeFirst) {
  const std::vector<std::wstring>& ids = FilledIds();
  MainId() = device >= 1 && device <= static_cast<int>(ids.size()) ? ids[device - 1] : std::wstring{};
  const std::wstring mainId = MainId();
  OpenOutputDeviceInBackground(
      [device, mainId] {
        audio::Init(device, kSampleRate, nullptr);
        ApplyMonitorChoice(mainId);
      },
      freeFirst);
}

// The endpoint ids of the items, item i being device i + 1: what the saved id is looked up in.
std::vector<std::wstring> ItemIds(HWND box) {
  std::vector<std::wstring> ids;
  const LRESULT count = SendMessageW(box, CB_GETCOUNT, 0, 0);
  for (LRESULT index = 0; index < count; ++index) {
    std::wstring id;
    audio::GetDeviceInfo(static_cast<int>(SendMessageW(box, CB_GETITEMDATA, index, 0)), nullptr, &id);
    ids.push_back(id);
  }
  return ids;
}

void Fill(HWND box) {
  // The engine numbers its devices from 1 without gaps, so item index = device number - 1. Every number is
  // asked for; a missing one is skipped.
  for (int device = 1; device <= kLastDeviceNumber; ++device) {
    std::wstring name, id;
    if (!audio::GetDeviceInfo(device, &name, &id)) continue;
    LRESULT index = SendMessageW(box, CB_INSERTSTRING, device - 1, reinterpret_cast<LPARAM>(name.c_str()));
    if (index >= 0) SendMessageW(box, CB_SETITEMDATA, index, device);
    FilledIds().push_back(id);
  }
}

// The item shown before the host's latest pick: what a choice that cannot be saved goes back to.
LRESULT& ShownItem() {
  static LRESULT shown = -1;
  return shown;
}

void Select(HWND box, int index) {
  LRESULT count = SendMessageW(box, CB_GETCOUNT, 0, 0);
  if (index >= count) index = static_cast<int>(count) - 1;
  SendMessageW(box, CB_SETCURSEL, index, 0);  // a programmatic choice: no selection event
  ShownItem() = SendMessageW(box, CB_GETCURSEL, 0, 0);
}

void OnUserChoice(form::Form& main) {
  HWND box = main.Control(text::kDeviceBox);
  LRESULT index = SendMessageW(box, CB_GETCURSEL, 0, 0);
  if (index < 0) return;
  int device = static_cast<int>(SendMessageW(box, CB_GETITEMDATA, index, 0));
  std::wstring id;
  audio::GetDeviceInfo(device, nullptr, &id);
  // The choice is saved before it is made: one that cannot be saved would silently be gone at the next
  // start, so it is not made at all, the list shows the device still in use, and the host is told. The
  // number and the endpoint id go in one write, so the file never names one device by number and another
  // by id (an empty id, for a device that gave none, leaves the number to speak alone).
  const std::string section = platform::ToGbk(text::kSettingsSection);
  const std::string numberKey = platform::ToGbk(text::kDeviceKey);
  const std::string idKey = platform::ToGbk(kDeviceIdKey);
  const std::string number = std::to_string(device);
  const std::string gbkId = platform::ToGbk(id);
  const platform::IniValue values[] = {{section, numberKey, number}, {section, idKey, gbkId}};
  if (!platform::IniWriteAll(SettingsFile(), values)) {
    SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(ShownItem()), 0);
    TellNotSaved(main.Hwnd(), kDeviceNotSaved);
    return;
  }
  ShownItem() = index;
  // Freed and opened on a worker: a device that hangs in its driver must not freeze the window.
  OpenInBackground(device, /*freeFirst=*/true);
}

}  // namespace

void FillAndOpenOutputDevice(form::Form& main) {
  HWND box = main.Control(text::kDeviceBox);
  Fill(box);
  const std::string section = platform::ToGbk(text::kSettingsSection);
  const std::string saved = platform::IniRead(SettingsFile(), section, platform::ToGbk(text::kDeviceKey));
  const std::wstring savedId =
      platform::FromGbk(platform::IniRead(SettingsFile(), section, platform::ToGbk(kDeviceIdKey)));
  const DeviceToOpen chosen =
      ChooseSavedDevice(!saved.empty(), saved.empty() ? 0 : hotkeys::TextToNumber(saved), savedId,
                        savedId.empty() ? std::vector<std::wstring>{} : ItemIds(box),
                        savedId.empty() ? std::wstring{} : audio::DefaultDeviceId());
  // Opening the device only feeds the audio engine: it runs beside the GUI thread (see audio_startup.h).
  SetUpMonitorMenu(main);
  OpenInBackground(chosen.device, /*freeFirst=*/false);
  Select(box, chosen.selectIndex);
  main.OnItemSelected(text::kDeviceBox, [&main] { OnUserChoice(main); });
}

const std::vector<std::wstring>& DeviceBoxIds() { return FilledIds(); }

std::wstring MainDeviceId() { return MainId(); }

}  // namespace soundpad
