#include "app/soundpad/output_device.h"

#include "app/hotkeys/hotkey_records.h"
#include "app/soundpad/audio_startup.h"
#include "app/soundpad/program_folder.h"
#include "app/soundpad/save_failed_notice.h"
#include "app/soundpad/texts.h"
#include "audio/audio_engine.h"
#include "platform/ini_store.h"
#include "platform/text_encoding.h"

namespace soundpad {
namespace {

constexpr int kLastDeviceNumber = 128;
constexpr int kDefaultDevice = -1;
constexpr int kSampleRate = 44100;

std::string SettingsFile() { return platform::ToGbk(ProgramPath(text::kSettingsFile)); }

void OpenDevice(int device, HWND window) { audio::Init(device, kSampleRate, window); }

void Fill(HWND box) {
  // The engine numbers its devices from 1 without gaps, so item index = device number - 1. Every number is
  // asked for; a missing one is skipped.
  for (int device = 1; device <= kLastDeviceNumber; ++device) {
    std::wstring name;
    if (!audio::GetDeviceInfo(device, &name)) continue;
    LRESULT index = SendMessageW(box, CB_INSERTSTRING, device - 1, reinterpret_cast<LPARAM>(name.c_str()));
    if (index >= 0) SendMessageW(box, CB_SETITEMDATA, index, device);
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
  // The choice is saved before it is made: one that cannot be saved would silently be gone at the next
  // start, so it is not made at all, the list shows the device still in use, and the host is told.
  if (!platform::IniWrite(SettingsFile(), platform::ToGbk(text::kSettingsSection),
                          platform::ToGbk(text::kDeviceKey), std::to_string(device))) {
    SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(ShownItem()), 0);
    TellNotSaved(main.Hwnd(), kDeviceNotSaved);
    return;
  }
  ShownItem() = index;
  WaitForAudioStartup();
  audio::Free();
  OpenDevice(device, main.Hwnd());
}

}  // namespace

void FillAndOpenOutputDevice(form::Form& main) {
  HWND box = main.Control(text::kDeviceBox);
  Fill(box);
  std::string saved =
      platform::IniRead(SettingsFile(), platform::ToGbk(text::kSettingsSection), platform::ToGbk(text::kDeviceKey));
  // Opening the device only feeds the audio engine: it runs beside the GUI thread (see audio_startup.h).
  if (saved.empty()) {
    OpenOutputDeviceInBackground(kDefaultDevice);
    Select(box, 0);
  } else {
    int device = hotkeys::TextToNumber(saved);
    OpenOutputDeviceInBackground(device);
    Select(box, device - 1);
  }
  main.OnItemSelected(text::kDeviceBox, [&main] { OnUserChoice(main); });
}

}  // namespace soundpad
