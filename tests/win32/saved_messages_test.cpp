// Every place where the host saves something and is told how it went: the song list, the key chart, a
// hotkey, the output device, the monitor, the skin, start with Windows and a slot's name. Each is driven
// through its own window as the host does it, twice: once with its file read-only (the host must be told it
// was not saved, and the file keeps its bytes), once writable (nothing claims a failure, and the file holds
// the choice).
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/base/program_folder.h"
#include "app/base/save_failed_notice.h"
#include "app/hotkeys/hotkey_window.h"
#include "app/main_window/main_window_layout.h"
#include "app/shell/skin_menu.h"
#include "app/shell/start_with_windows.h"
#include "app/songs/key_chart_file.h"
#include "app/songs/song_page.h"
#include "app/songs/song_page_layout.h"
#include "app/songs/song_texts.h"
#include "app/soundpad/monitor_choice.h"
#include "app/soundpad/monitor_menu.h"
#include "app/soundpad/naming_window.h"
#include "app/soundpad/output_device.h"
#include "app/soundpad/playback.h"
#include "platform/form.h"
#include "platform/grid_control.h"
#include "platform/ini_store.h"
#include "platform/text_encoding.h"
#include "message_boxes.h"
#include "skin/skin_object.h"

namespace {

using testing_support::BoxAnswerer;
using testing_support::FileBytes;
using testing_support::PutFile;
using Said = testing_support::SeenBox;

// Runs `action` and then this thread's messages for a moment (a message may be posted to show after the
// action), answering every message box with OK; returns what the boxes said.
std::vector<Said> WhatIsSaid(const std::function<void()>& action) {
  BoxAnswerer answerer;
  action();
  const DWORD until = GetTickCount() + 300;
  MSG msg;
  while (static_cast<LONG>(until - GetTickCount()) > 0) {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) continue;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    Sleep(10);
  }
  return std::move(answerer.seen);
}

std::wstring DataPath(const std::wstring& name) { return base::ProgramPath(L"\\data\\" + name); }

void Remove(const std::wstring& path) {
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileW(path.c_str());
}

std::string Ini(const std::wstring& file, const wchar_t* section, const wchar_t* key) {
  return platform::IniRead(file, platform::ToGbk(section), platform::ToGbk(key));
}

void Click(form::Form& window, const wchar_t* control) {
  SendMessageW(window.Hwnd(), WM_COMMAND, MAKEWPARAM(0, BN_CLICKED),
               reinterpret_cast<LPARAM>(window.Control(control)));
}

void Command(form::Form& window, UINT command) { SendMessageW(window.Hwnd(), WM_COMMAND, command, 0); }

int PickedDevice(form::Form& main) {
  // With a second output the pick moves away from the device in use; with one, it picks it anew.
  return SendMessageW(main.Control(L"组合框1"), CB_GETCOUNT, 0, 0) >= 2 ? 1 : 0;
}

void PickDevice(form::Form& main) {
  HWND box = main.Control(L"组合框1");
  SendMessageW(box, CB_SETCURSEL, PickedDevice(main), 0);
  SendMessageW(main.Hwnd(), WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE), reinterpret_cast<LPARAM>(box));
}

// Types `text` over key chart cell (1, 1) and ends the edit with Enter, as the host edits the chart.
void EditKeyChart(form::Form& main, const std::wstring& text) {
  HWND gridWindow =
      FindWindowExW(main.Control(songs::name::kChartTab), nullptr, platform::kGridClassName, nullptr);
  platform::GridControl* grid = platform::GridControl::FromHwnd(gridWindow);
  ASSERT_NE(grid, nullptr);
  ASSERT_TRUE(grid->SetCurrentCell(1, 1));
  for (wchar_t ch : text) {
    SendMessageW(grid->Editor() ? grid->Editor() : grid->Hwnd(), WM_CHAR, ch, 1);
  }
  ASSERT_NE(grid->Editor(), nullptr);
  SendMessageW(grid->Editor(), WM_KEYDOWN, VK_RETURN, 1);
}

// The skin menu's first command, "默认风格" (its items follow the styles' order).
constexpr UINT kDefaultStyleCommand = 40601;
constexpr wchar_t kNameNotSaved[] = L"名字没有保存：设置文件无法写入，按钮的音效和名字没有改变";
constexpr wchar_t kSlotName[] = L"掌声";

struct SavePlace {
  const char* what;
  const wchar_t* file;  // in data\, read-only for the failed save
  std::string before;
  std::function<void(form::Form& main)> prepare;            // the window as the host has it before saving
  std::function<std::vector<Said>(form::Form& main)> save;  // what the host does; what is said
  std::wstring notSaved;                                    // what a failed save says (within the message)
  std::wstring saved;  // what a save that went through says (empty: nothing)
  std::function<void(form::Form& main, const std::wstring& file)> check;  // the file once saved
  std::function<void()> finish;
};

std::vector<SavePlace> Places() {
  auto clicking = [](std::function<form::Form&(form::Form&)> window, const wchar_t* control) {
    return [window, control](form::Form& main) { return WhatIsSaid([&] { Click(window(main), control); }); };
  };
  auto mainWindow = [](form::Form& main) -> form::Form& { return main; };
  const std::wstring startupChoice = DataPath(L"xzk.ini");
  return {
      {"song list", L"dat.txt",
       "\xC7\xE0\xBB\xA8\xB4\xC9\r\n",  // 青花瓷
       [](form::Form& main) {
         songs::ConnectSongPage(main);
         songs::LoadSongList(main);
         main.SetText(songs::name::kSearchBox, L"月亮代表我的心");
         Click(main, songs::name::kAddButton);
       },
       clicking(mainWindow, songs::name::kSaveButton), songs::kSaveFailedMessage, songs::kSavedMessage,
       [](form::Form&, const std::wstring& file) {
         const std::string bytes = FileBytes(file);
         EXPECT_NE(bytes.find("\xC7\xE0\xBB\xA8\xB4\xC9"), std::string::npos) << bytes;
         EXPECT_NE(bytes.find(platform::ToGbk(L"月亮代表我的心")), std::string::npos) << bytes;
       },
       nullptr},
      {"key chart", L"gjbg.ini", songs::SerializeGrid(songs::Grid(13, std::vector<std::string>(9))),
       [](form::Form& main) { songs::SetUpKeyChart(main); },
       // Each try types another title: a cell edited to the text it had is no edit.
       [tries = std::make_shared<int>(0)](form::Form& main) {
         return WhatIsSaid([&] { EditKeyChart(main, ++*tries == 1 ? L"甜蜜蜜" : L"月半小夜曲"); });
       },
       songs::kKeyChartSaveFailedMessage, L"",
       [](form::Form&, const std::wstring& file) {
         const std::optional<songs::Grid> grid = songs::ParseGrid(FileBytes(file));
         ASSERT_TRUE(grid.has_value());
         EXPECT_EQ(grid->at(1).at(1), platform::ToGbk(L"月半小夜曲"));
       },
       nullptr},
      {"hotkey", L"热键.ini",
       // Slot 8 (record 7) on Alt+F10: position 35, modifier 4, key code 121.
       "[\xD0\xF2]\r\n7=35\r\n[\xD7\xB4\xCC\xAC\xBC\xFC]\r\n7=4\r\n[\xC5\xE4\xD6\xC3]\r\n7=121\r\n",
       [](form::Form&) {
         form::Form& window = hotkeys::HotkeyWindow();
         ASSERT_TRUE(window.Load(/*hidden=*/true));
         window.SetTag(L"7");
         hotkeys::OpenHotkeyWindow();
         SendMessageW(window.Control(L"组合框1"), CB_SETCURSEL, 36, 0);  // F11
         Click(window, L"单选框2");                                      // CTRL
       },
       clicking([](form::Form&) -> form::Form& { return hotkeys::HotkeyWindow(); }, L"按钮1"),
       base::kHotkeyNotSaved, L"",
       [](form::Form&, const std::wstring& file) {
         EXPECT_EQ(Ini(file, L"序", L"7"), "36");
         EXPECT_EQ(Ini(file, L"状态键", L"7"), "1");
         EXPECT_EQ(Ini(file, L"配置", L"7"), "122");
       },
       [] { hotkeys::HotkeyWindow().Destroy(); }},
      {"output device", L"配置.ini",
       "[\xC9\xE8\xD6\xC3]\r\n",  // [设置]
       [](form::Form& main) { soundpad::FillAndOpenOutputDevice(main); },
       [](form::Form& main) { return WhatIsSaid([&] { PickDevice(main); }); }, base::kDeviceNotSaved, L"",
       [](form::Form& main, const std::wstring& file) {
         // Both keys of the choice: the number, and the endpoint id that finds the device again when the
         // list has changed by the next start.
         const int picked = PickedDevice(main);
         EXPECT_EQ(Ini(file, L"设置", L"通道"), std::to_string(picked + 1));
         ASSERT_GT(soundpad::DeviceBoxIds().size(), static_cast<size_t>(picked));
         const std::wstring id = soundpad::DeviceBoxIds()[static_cast<size_t>(picked)];
         EXPECT_FALSE(id.empty()) << "the sound server's device has an endpoint id";
         EXPECT_EQ(Ini(file, L"设置", L"通道标识"), platform::ToGbk(id));
       },
       [] { soundpad::FreeAudio(); }},
      {"monitor", L"配置.ini",
       // [设置] with a monitor saved, one that is not plugged in: "不监听" is then a new choice.
       "[\xC9\xE8\xD6\xC3]\r\n\xBC\xE0\xCC\xFD\xB1\xEA\xCA\xB6={0.0.0.00000000}.{lanxi-unplugged}\r\n",
       [](form::Form& main) {
         soundpad::FillAndOpenOutputDevice(main);
         soundpad::SetUpMonitorMenu(main);
       },
       [](form::Form& main) { return WhatIsSaid([&] { Command(main, soundpad::kNoMonitorCommand); }); },
       base::kMonitorNotSaved, L"",
       [](form::Form&, const std::wstring& file) { EXPECT_EQ(Ini(file, L"设置", L"监听标识"), ""); },
       [] { soundpad::FreeAudio(); }},
      {"skin", L"pf.ini",
       "[\xC5\xE4\xD6\xC3]\r\n1=\xC2\xCC\xC9\xAB\xB7\xE7\xB8\xF1\r\n",  // [配置] 1=绿色风格
       [](form::Form& main) {
         skin::Skin().SetDefaults();
         shell::ConnectSkinMenu(main);
       },
       [](form::Form& main) { return WhatIsSaid([&] { Command(main, kDefaultStyleCommand); }); },
       base::kSkinNotSaved, L"",
       [](form::Form&, const std::wstring& file) {
         EXPECT_EQ(Ini(file, L"配置", L"1"), platform::ToGbk(L"底图"));
       },
       [] { skin::Skin().SetDefaults(); }},
      {"start with Windows", L"xzk.ini", "", nullptr,
       [startupChoice](form::Form&) {
         // The window shows the outcome's caption and text in its notice.
         const shell::StartWithWindowsOutcome outcome =
             shell::ApplyStartWithWindows(false, startupChoice, base::ProgramDir() + L"\\澜汐音效台.exe");
         return std::vector<Said>{{outcome.caption, outcome.text}};
       },
       base::kStartupChoiceNotSaved, L"已取消开机启动，下次开机将不在启动此程序！",
       [](form::Form&, const std::wstring& file) {
         EXPECT_EQ(Ini(file, L"选择框配置", L"选择框1选择"), platform::ToGbk(L"假"));
       },
       nullptr},
      {"slot name", L"路径.ini",
       "[\xC5\xE4\xD6\xC3]\r\n5=\r\n",  // [配置] 5=
       [](form::Form&) {
         CreateDirectoryW(base::ProgramPath(L"\\mp3").c_str(), nullptr);
         PutFile(base::ProgramPath(L"\\mp3\\.mp3"), "imported sound");
         form::Form& window = soundpad::NamingWindow();
         ASSERT_TRUE(window.Load(/*hidden=*/true));
         window.SetTag(L"5");
         window.SetText(L"编辑框1", kSlotName);
       },
       clicking([](form::Form&) -> form::Form& { return soundpad::NamingWindow(); }, L"按钮1"), kNameNotSaved,
       L"",
       [](form::Form&, const std::wstring& file) {
         const std::string path = Ini(file, L"配置", L"5");
         const std::string named = platform::ToGbk(std::wstring(kSlotName) + L".mp3");
         EXPECT_EQ(path.substr(path.size() - std::min(path.size(), named.size())), named) << path;
         EXPECT_EQ(Ini(DataPath(L"标题.ini"), L"配置", L"5"), platform::ToGbk(kSlotName));
         EXPECT_EQ(FileBytes(base::ProgramPath(L"\\mp3\\" + std::wstring(kSlotName) + L".mp3")),
                   "imported sound");
       },
       [] {
         soundpad::NamingWindow().Destroy();
         Remove(base::ProgramPath(L"\\mp3\\.mp3"));
         Remove(base::ProgramPath(L"\\mp3\\" + std::wstring(kSlotName) + L".mp3"));
         Remove(DataPath(L"标题.ini"));
         RemoveDirectoryW(base::ProgramPath(L"\\mp3").c_str());
       }},
  };
}

// The failed save and then the one that goes through, for one place (its window prepared).
void SaveTwice(const SavePlace& place, form::Form& main, const std::wstring& file) {
  SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY);
  const std::vector<Said> failed = place.save(main);
  ASSERT_EQ(failed.size(), 1u) << "the failed save is told once";
  // The data folder takes new files here, so the cause told is the read-only file, not the folder.
  EXPECT_NE(failed[0].text.find(base::WithRealCause(place.notSaved, true)), std::wstring::npos)
      << platform::ToGbk(failed[0].text);
  EXPECT_NE(failed[0].text, place.saved) << "a failed save said only that it was saved";
  EXPECT_EQ(FileBytes(file), place.before) << "the read-only file changed";

  SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
  const std::vector<Said> saved = place.save(main);
  if (place.saved.empty()) {
    EXPECT_TRUE(saved.empty()) << (saved.empty() ? "" : platform::ToGbk(saved[0].text));
  } else {
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].text, place.saved);
  }
  place.check(main, file);
}

TEST(SavedMessages, EverySaveThatFailsSaysSoAndOneThatWorksSaysNoFailure) {
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_TAB_CLASSES};
  InitCommonControlsEx(&controls);
  const bool madeDataDir = CreateDirectoryW(base::ProgramPath(L"\\data").c_str(), nullptr) != FALSE;
  for (const SavePlace& place : Places()) {
    SCOPED_TRACE(place.what);
    const std::wstring file = DataPath(place.file);
    PutFile(file, place.before);
    form::Form main(main_window::MainWindowSpec());
    ASSERT_TRUE(main.Load(/*hidden=*/true));
    if (place.prepare) place.prepare(main);
    SaveTwice(place, main, file);
    if (place.finish) place.finish();
    main.Destroy();
    // The form layer posts WM_QUIT when its last window goes, as the program's end; the next message box
    // would take it for that and return at once.
    MSG quit;
    while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    Remove(file);
  }
  if (madeDataDir) RemoveDirectoryW(base::ProgramPath(L"\\data").c_str());
}

}  // namespace
