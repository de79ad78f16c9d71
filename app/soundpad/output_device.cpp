#include "app/soundpad/output_device.h"

#include "app/base/program_folder.h"
#include "app/base/save_failed_notice.h"
#include "app/soundpad/audio_startup.h"
#include "app/soundpad/monitor_choice.h"
#include "app/soundpad/monitor_menu.h"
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

std::wstring SettingsFile() { return base::ProgramPath(text::kSettingsFile); }

// What the box shows, GUI thread only: the ids and names of its items, as last filled.
struct Box {
  std::vector<std::wstring> ids;
  std::vector<std::wstring> names;
  LRESULT shown = -1;   // the item shown before the host's latest pick: what a refused choice goes back to
  std::wstring mainId;  // the device asked for last (empty: the system's default)
};

Box& TheBox() {
  static Box box;
  return box;
}

// Posted to the main window by the engine's thread that found the outputs changed.
UINT OutputsChangedMessage() {
  static const UINT message = RegisterWindowMessageW(L"LanxiOutputsChanged");
  return message;
}

HWND& BoxOwner() {
  static HWND owner = nullptr;
  return owner;
}

void OnOutputsChanged() {
  if (BoxOwner() != nullptr) PostMessageW(BoxOwner(), OutputsChangedMessage(), 0, 0);
}

int IndexOf(const std::vector<std::wstring>& ids, const std::wstring& id) {
  if (id.empty()) return -1;
  for (size_t i = 0; i < ids.size(); ++i)
    if (ids[i] == id) return static_cast<int>(i);
  return -1;
}

// The number the engine gives the output of `id` in its latest listing (1 the first); 0 when not listed.
int NumberNow(const std::vector<audio::RenderEndpoint>& listed, const std::wstring& id) {
  for (size_t i = 0; i < listed.size(); ++i)
    if (listed[i].id == id) return static_cast<int>(i) + 1;
  return 0;
}

void Put(HWND box, const std::vector<audio::RenderEndpoint>& listed) {
  Box& b = TheBox();
  SendMessageW(box, CB_RESETCONTENT, 0, 0);
  b.ids.clear();
  b.names.clear();
  for (size_t i = 0; i < listed.size() && i < static_cast<size_t>(kLastDeviceNumber); ++i) {
    const LRESULT index =
        SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(listed[i].name.c_str()));
    if (index >= 0) SendMessageW(box, CB_SETITEMDATA, index, static_cast<LPARAM>(i + 1));
    b.ids.push_back(listed[i].id);
    b.names.push_back(listed[i].name);
  }
}

void Select(HWND box, int index) {
  LRESULT count = SendMessageW(box, CB_GETCOUNT, 0, 0);
  if (index >= count) index = static_cast<int>(count) - 1;
  SendMessageW(box, CB_SETCURSEL, index, 0);  // a programmatic choice: no selection event
  TheBox().shown = SendMessageW(box, CB_GETCURSEL, 0, 0);
}

std::wstring ShownId() {
  const Box& b = TheBox();
  return b.shown >= 0 && b.shown < static_cast<LRESULT>(b.ids.size()) ? b.ids[static_cast<size_t>(b.shown)]
                                                                      : std::wstring{};
}

// Shows the item of the device playing: the one asked for, or the one open while the system's default is
// followed; none when it is not listed.
void SelectInUse(HWND box) {
  const std::wstring& asked = TheBox().mainId;
  Select(box, IndexOf(TheBox().ids, asked.empty() ? audio::OpenDeviceId() : asked));
}

// The outputs as the engine listed them last: the box is filled again when they differ from its items,
// the device it showed staying selected by its id (or, when that one has gone, the device playing).
void Refill(form::Form& main) {
  HWND box = main.Control(text::kDeviceBox);
  const std::vector<audio::RenderEndpoint> listed = audio::ListedOutputs();
  const Box& b = TheBox();
  bool same = listed.size() == b.ids.size();
  for (size_t i = 0; same && i < listed.size(); ++i)
    same = listed[i].id == b.ids[i] && listed[i].name == b.names[i];
  if (same) return;
  const std::wstring shown = ShownId();
  Put(box, listed);
  const int index = IndexOf(TheBox().ids, shown);
  if (index >= 0) {
    Select(box, index);
  } else {
    SelectInUse(box);
  }
}

// Opens the device of `endpointId` (empty: `device` by number, -1 the default) on a worker (see
// audio_startup.h), then the monitor chosen beside it.
void OpenInBackground(int device, const std::wstring& endpointId) {
  TheBox().mainId = endpointId;
  OpenOutputDeviceInBackground(
      [device, endpointId] {
        if (endpointId.empty()) {
          audio::Init(device, kSampleRate, nullptr);
        } else {
          audio::InitEndpoint(endpointId, nullptr);
        }
        ApplyMonitorChoice(endpointId);
      },
      /*freeFirst=*/false);
}

void TellGone(form::Form& main) {
  base::TellNotSaved(main.Hwnd(), text::kDeviceGone, text::kDeviceGoneCaption);
}

// A pick whose device turned out to be gone when its worker listed the outputs: the choice before it is
// written back and shown again, and the host is told. The output in use was never closed.
void UndoGonePick(form::Form& main, std::wstring previousId, std::string previousNumber,
                  std::string previousGbkId) {
  const std::string section = platform::ToGbk(text::kSettingsSection);
  const std::string numberKey = platform::ToGbk(text::kDeviceKey);
  const std::string idKey = platform::ToGbk(kDeviceIdKey);
  const platform::IniValue values[] = {{section, numberKey, previousNumber}, {section, idKey, previousGbkId}};
  platform::IniWriteAll(SettingsFile(), values);
  TheBox().mainId = previousId;
  Refill(main);
  SelectInUse(main.Control(text::kDeviceBox));
  TellGone(main);
}

void OnUserChoice(form::Form& main) {
  HWND box = main.Control(text::kDeviceBox);
  const LRESULT index = SendMessageW(box, CB_GETCURSEL, 0, 0);
  Box& b = TheBox();
  if (index < 0 || index >= static_cast<LRESULT>(b.ids.size())) return;
  const std::wstring id = b.ids[static_cast<size_t>(index)];
  // The device of the item as the host saw it, and its number now; one that has gone since the list was
  // filled is not taken, and the output in use plays on.
  const int number = NumberNow(audio::ListedOutputs(), id);
  if (id.empty() || number == 0) {
    SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(b.shown), 0);
    TellGone(main);
    return;
  }
  // The choice is saved before it is made: one that cannot be saved would silently be gone at the next
  // start, so it is not made at all, the list shows the device still in use, and the host is told. The
  // number and the endpoint id go in one write, so the file never names one device by number and another
  // by id.
  const std::string section = platform::ToGbk(text::kSettingsSection);
  const std::string numberKey = platform::ToGbk(text::kDeviceKey);
  const std::string idKey = platform::ToGbk(kDeviceIdKey);
  const std::string previousNumber = platform::IniRead(SettingsFile(), section, numberKey);
  const std::string previousGbkId = platform::IniRead(SettingsFile(), section, idKey);
  // The values outlive the write: IniValue only points at them.
  const std::string numberText = std::to_string(number);
  const std::string gbkId = platform::ToGbk(id);
  const platform::IniValue values[] = {{section, numberKey, numberText}, {section, idKey, gbkId}};
  if (!platform::IniWriteAll(SettingsFile(), values)) {
    SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(b.shown), 0);
    base::TellNotSaved(main.Hwnd(), base::kDeviceNotSaved);
    return;
  }
  b.shown = index;
  const std::wstring previousId = b.mainId;
  b.mainId = id;
  // On a worker: a device that hangs in its driver must not freeze the window. The outputs are listed once
  // more there, as the list the pick was checked against may be a moment old: a device gone by then is not
  // opened, and the device in use is not closed for it.
  form::Form* window = &main;
  OpenOutputDeviceInBackground(
      [window, id, number, previousId, previousNumber, previousGbkId] {
        const int now = NumberNow(audio::ListOutputs(), id);
        if (now == 0) {
          window->Post([window, previousId, previousNumber, previousGbkId] {
            UndoGonePick(*window, previousId, previousNumber, previousGbkId);
          });
          return;
        }
        if (now != number) {
          platform::IniWrite(SettingsFile(), platform::ToGbk(text::kSettingsSection),
                             platform::ToGbk(text::kDeviceKey), std::to_string(now));
        }
        audio::Free();
        audio::InitEndpoint(id, nullptr);
        ApplyMonitorChoice(id);
      },
      /*freeFirst=*/false);
}

}  // namespace

void FillAndOpenOutputDevice(form::Form& main) {
  HWND box = main.Control(text::kDeviceBox);
  // The list the host picks from; the system was asked once ahead, beside the opening animation, so this
  // asks a service already awake.
  Put(box, audio::ListOutputs());
  TheBox().shown = -1;
  const std::string section = platform::ToGbk(text::kSettingsSection);
  const std::string saved = platform::IniRead(SettingsFile(), section, platform::ToGbk(text::kDeviceKey));
  const std::wstring savedId =
      platform::FromGbk(platform::IniRead(SettingsFile(), section, platform::ToGbk(kDeviceIdKey)));
  const DeviceToOpen chosen = ChooseSavedDevice(!saved.empty(), SavedDeviceNumber(saved), savedId,
                                                savedId.empty() ? std::vector<std::wstring>{} : TheBox().ids,
                                                savedId.empty() ? std::wstring{} : audio::DefaultDeviceId());
  // Opening the device only feeds the audio engine: it runs beside the GUI thread (see audio_startup.h).
  // A device of the list is opened by its id: the numbers may change before the open runs.
  SetUpMonitorMenu(main);
  const std::vector<std::wstring>& ids = TheBox().ids;
  const bool listed = chosen.device >= 1 && chosen.device <= static_cast<int>(ids.size());
  OpenInBackground(chosen.device, listed ? ids[static_cast<size_t>(chosen.device) - 1] : std::wstring{});
  Select(box, chosen.selectIndex);
  main.OnItemSelected(text::kDeviceBox, [&main] { OnUserChoice(main); });
  // Filled again when the outputs change: told by the engine, and looked at each time the list opens (the
  // system may send no notification).
  BoxOwner() = main.Hwnd();
  main.OnMessage(OutputsChangedMessage(), [&main](WPARAM, LPARAM) -> LRESULT {
    Refill(main);
    return 0;
  });
  audio::SetOutputsChangedHook(&OnOutputsChanged);
  main.OnDropDown(text::kDeviceBox, [] { audio::RefreshOutputList(); });
}

const std::vector<std::wstring>& DeviceBoxIds() { return TheBox().ids; }

std::wstring MainDeviceId() { return TheBox().mainId; }

bool OutputListed(const std::wstring& endpointId) {
  return NumberNow(audio::ListedOutputs(), endpointId) != 0;
}

}  // namespace soundpad
