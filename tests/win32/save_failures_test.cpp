// Saves the host asks for, under Wine, when the settings file cannot be written: the hotkey window's confirm
// and the output device choice say so and change nothing; the start-up check of the program's folders; the
// settings an older build left in the user's VirtualStore.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "app/base/program_folder.h"
#include "app/base/save_failed_notice.h"
#include "app/base/writable_folders.h"
#include "app/hotkeys/hotkey_window.h"
#include "app/shell/skin_choice.h"
#include "app/shell/start_with_windows.h"
#include "app/soundpad/output_device.h"
#include "app/soundpad/playback.h"
#include "audio/audio_engine.h"
#include "platform/form.h"
#include "platform/ini_store.h"
#include "platform/text_encoding.h"
#include "message_boxes.h"
#include "skin_test_support.h"

namespace {

using testing_support::BoxAnswerer;
using testing_support::FileBytes;
using testing_support::PutFile;
using testing_support::SeenBox;

std::wstring DataDir() { return base::ProgramPath(L"\\data"); }

void SetReadOnly(const std::wstring& path, bool readOnly) {
  SetFileAttributesW(path.c_str(), readOnly ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL);
}

void Click(form::Form& window, const wchar_t* control) {
  SendMessageW(window.Hwnd(), WM_COMMAND, MAKEWPARAM(0, BN_CLICKED),
               reinterpret_cast<LPARAM>(window.Control(control)));
}

// A settings file in the data folder beside the test program, removed again afterwards (the folder too, when
// this test made it).
class SettingsFileTest : public ::testing::Test {
 protected:
  void Use(const wchar_t* name, const std::string& bytes) {
    madeDataDir_ = CreateDirectoryW(DataDir().c_str(), nullptr) != FALSE;
    file_ = DataDir() + L"\\" + name;
    PutFile(file_, bytes);
  }
  void TearDown() override {
    // The form layer posts WM_QUIT when its last window goes, as the program's end; the next test's message
    // box would take it for that and return at once.
    MSG quit;
    while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    SetReadOnly(file_, false);
    DeleteFileW(file_.c_str());
    if (madeDataDir_) RemoveDirectoryW(DataDir().c_str());
  }
  std::wstring file_;
  bool madeDataDir_ = false;
};

using SaveFailureTest = SettingsFileTest;

TEST_F(SaveFailureTest, HotkeyConfirmThatCannotBeSavedSaysSoAndKeepsTheWindowAndTheOldHotkey) {
  // Slot 8 (record 7) on Alt+F10: position 35, modifier 4, key code 121.
  const std::string before =
      "[\xD0\xF2]\r\n7=35\r\n[\xD7\xB4\xCC\xAC\xBC\xFC]\r\n7=4\r\n[\xC5\xE4\xD6\xC3]\r\n7=121\r\n";
  Use(L"热键.ini", before);
  form::Form& window = hotkeys::HotkeyWindow();
  ASSERT_TRUE(window.Load(/*hidden=*/true));
  const hotkeys::RegisteredHotkey old = hotkeys::RegisteredHotkeyOf(7);
  ASSERT_EQ(old.keyCode, 121);

  window.SetTag(L"7");
  hotkeys::OpenHotkeyWindow();
  SendMessageW(window.Control(L"组合框1"), CB_SETCURSEL, 36, 0);  // F11
  Click(window, L"单选框2");                                      // CTRL
  SetReadOnly(file_, true);
  {
    BoxAnswerer answerer;
    Click(window, L"按钮1");
    ASSERT_EQ(answerer.seen.size(), 1u) << "the failed save is told once";
    EXPECT_EQ(answerer.seen[0].caption, base::kNotSavedCaption);
    // The data folder can be written: the cause told is the read-only file.
    EXPECT_EQ(answerer.seen[0].text, base::WithRealCause(base::kHotkeyNotSaved, true));
    EXPECT_NE(answerer.seen[0].text.find(base::kSettingsFileCause), std::wstring::npos);
  }
  EXPECT_TRUE(window.IsVisible()) << "the window stays open for another try";
  EXPECT_EQ(FileBytes(file_), before);
  const hotkeys::RegisteredHotkey kept = hotkeys::RegisteredHotkeyOf(7);
  EXPECT_EQ(kept.keyCode, 121) << "the hotkey in use is the one saved";
  EXPECT_EQ(kept.modifiers, 4);
  EXPECT_EQ(kept.id, old.id);

  // Once the file can be written, the same confirm saves the whole record and closes the window.
  SetReadOnly(file_, false);
  {
    BoxAnswerer answerer;
    Click(window, L"按钮1");
    EXPECT_TRUE(answerer.seen.empty());
  }
  EXPECT_FALSE(window.IsVisible());
  EXPECT_EQ(platform::IniRead(file_, "\xD0\xF2", "7"), "36");
  EXPECT_EQ(platform::IniRead(file_, "\xD7\xB4\xCC\xAC\xBC\xFC", "7"), "1");
  EXPECT_EQ(platform::IniRead(file_, "\xC5\xE4\xD6\xC3", "7"), "122");
  EXPECT_EQ(hotkeys::RegisteredHotkeyOf(7).keyCode, 122);
  window.Destroy();
}

form::FormSpec DeviceBoxWindow() {
  form::FormSpec layout;
  layout.caption = L"device choice";
  layout.width = 300;
  layout.height = 120;
  layout.controls = {{form::Kind::ComboBox, L"组合框1", 8, 8, 160, 20, L""}};
  return layout;
}

void PickItem(form::Form& window, int index) {
  HWND box = window.Control(L"组合框1");
  SendMessageW(box, CB_SETCURSEL, index, 0);
  SendMessageW(window.Hwnd(), WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE), reinterpret_cast<LPARAM>(box));
}

TEST_F(SaveFailureTest, DeviceChoiceThatCannotBeSavedIsUndoneAndTold) {
  // No device saved yet: the default device is open and the first item shown.
  const std::string before = "[\xC9\xE8\xD6\xC3]\r\n";
  Use(L"配置.ini", before);
  form::Form window(DeviceBoxWindow());
  ASSERT_TRUE(window.Load(/*hidden=*/true));
  soundpad::FillAndOpenOutputDevice(window);
  HWND box = window.Control(L"组合框1");
  const LRESULT count = SendMessageW(box, CB_GETCOUNT, 0, 0);
  ASSERT_GE(count, 1);
  ASSERT_EQ(SendMessageW(box, CB_GETCURSEL, 0, 0), 0);
  // With a second output the pick moves the list away from the device in use; with one, it picks it anew.
  const int picked = count >= 2 ? 1 : 0;

  SetReadOnly(file_, true);
  {
    BoxAnswerer answerer;
    PickItem(window, picked);
    ASSERT_EQ(answerer.seen.size(), 1u) << "the failed save is told once";
    EXPECT_EQ(answerer.seen[0].caption, base::kNotSavedCaption);
    EXPECT_EQ(answerer.seen[0].text, base::WithRealCause(base::kDeviceNotSaved, true));
  }
  EXPECT_EQ(SendMessageW(box, CB_GETCURSEL, 0, 0), 0) << "the list shows the device still in use";
  EXPECT_EQ(FileBytes(file_), before);

  SetReadOnly(file_, false);
  {
    BoxAnswerer answerer;
    PickItem(window, picked);
    EXPECT_TRUE(answerer.seen.empty());
  }
  EXPECT_EQ(SendMessageW(box, CB_GETCURSEL, 0, 0), picked);
  EXPECT_EQ(platform::IniRead(file_, "\xC9\xE8\xD6\xC3", "\xCD\xA8\xB5\xC0"), std::to_string(picked + 1));
  // As at the program's end: the open of the device just chosen ends before the engine is freed.
  soundpad::FreeAudio();
  window.Destroy();
}

TEST_F(SaveFailureTest, SkinChoiceThatCannotBeSavedIsReported) {
  const std::string before =
      "[\xC5\xE4\xD6\xC3]\r\n1=\xC2\xCC\xC9\xAB\xB7\xE7\xB8\xF1\r\n";  // 配置: 1=绿色风格
  Use(L"pf.ini", before);
  skin::Skin().SetDefaults();
  SetReadOnly(file_, true);
  EXPECT_FALSE(shell::ChooseBuiltInStyle(0));
  EXPECT_EQ(FileBytes(file_), before);
  SetReadOnly(file_, false);
  EXPECT_TRUE(shell::ChooseBuiltInStyle(0));
  EXPECT_NE(FileBytes(file_), before);
  skin::Skin().SetDefaults();
}

TEST_F(SaveFailureTest, StartWithWindowsChoiceThatCannotBeSavedIsToldInItsNotice) {
  Use(L"xzk.ini", "");
  SetReadOnly(file_, true);
  const shell::StartWithWindowsOutcome outcome =
      shell::ApplyStartWithWindows(false, file_, base::ProgramDir() + L"\\澜汐音效台.exe");
  EXPECT_NE(outcome.text.find(base::WithRealCause(base::kStartupChoiceNotSaved, true)), std::wstring::npos)
      << platform::ToGbk(outcome.text);
  EXPECT_EQ(FileBytes(file_), "");
  SetReadOnly(file_, false);
  const shell::StartWithWindowsOutcome saved =
      shell::ApplyStartWithWindows(false, file_, base::ProgramDir() + L"\\澜汐音效台.exe");
  EXPECT_EQ(saved.text.find(base::kStartupChoiceNotSaved), std::wstring::npos);
}

TEST(WritableFolders, OnlyAFolderThatTakesANewFileCountsAsWritable) {
  const std::wstring folder = skin::testing::TempPath(L"lanxi-writable-check");
  CreateDirectoryW(folder.c_str(), nullptr);
  EXPECT_TRUE(base::CanCreateFilesIn(folder));
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
  int entries = 0;
  if (search != INVALID_HANDLE_VALUE) {
    do {
      if (lstrcmpW(found.cFileName, L".") && lstrcmpW(found.cFileName, L"..")) ++entries;
    } while (FindNextFileW(search, &found));
    FindClose(search);
  }
  EXPECT_EQ(entries, 0) << "the check leaves nothing behind";
  EXPECT_FALSE(base::CanCreateFilesIn(folder + L"\\missing"));
  RemoveDirectoryW(folder.c_str());
}

// A save that failed names the folder only when the folder is what cannot be written.
TEST(WritableFolders, AFailedSaveNamesTheFolderOrTheFile) {
  EXPECT_EQ(base::WithRealCause(base::kHotkeyNotSaved, false), base::kHotkeyNotSaved);
  EXPECT_EQ(base::WithRealCause(base::kHotkeyNotSaved, true),
            std::wstring(L"快捷键未能保存：") + base::kSettingsFileCause + L"。");
  EXPECT_EQ(base::WithRealCause(base::kDeviceNotSaved, true),
            std::wstring(L"输出设备的选择未能保存：") + base::kSettingsFileCause + L"。仍使用原来的设备。");
  EXPECT_EQ(base::WithRealCause(L"其他", true), L"其他");
}

// A folder that is not there is told as missing, with what to do about that, not as one to move elsewhere.
TEST(WritableFolders, AMissingFolderIsToldAsMissing) {
  EXPECT_TRUE(base::FoldersNotice(true, true, true, true).empty());
  EXPECT_EQ(base::FoldersNotice(false, true, true, true), base::UnwritableFoldersNotice(false, true));
  const std::wstring missing = base::FoldersNotice(false, false, true, true);
  EXPECT_EQ(missing.find(L"程序文件夹中没有 data 文件夹，"), 0u) << platform::ToGbk(missing);
  EXPECT_NE(missing.find(L"重新复制或解压"), std::wstring::npos);
  EXPECT_EQ(missing.find(L"以管理员身份运行"), std::wstring::npos) << "no advice for another cause";
  const std::wstring both = base::FoldersNotice(true, true, false, false);
  EXPECT_EQ(both.find(L"程序文件夹中没有 mp3 文件夹，"), 0u);
  // One missing, the other there but not writable: both are told, each with its cause.
  const std::wstring mixed = base::FoldersNotice(false, false, false, true);
  EXPECT_EQ(mixed.find(L"程序文件夹中没有 data 文件夹，"), 0u);
  EXPECT_NE(mixed.find(L"程序文件夹中的 mp3 文件夹无法写入"), std::wstring::npos) << platform::ToGbk(mixed);

  const std::wstring folder = skin::testing::TempPath(L"lanxi-folder-exists");
  CreateDirectoryW(folder.c_str(), nullptr);
  EXPECT_TRUE(base::FolderExists(folder));
  EXPECT_FALSE(base::FolderExists(folder + L"\\missing"));
  RemoveDirectoryW(folder.c_str());
}

TEST(WritableFolders, TheNoticeNamesTheFoldersAndSaysWhatToDo) {
  EXPECT_TRUE(base::UnwritableFoldersNotice(true, true).empty());
  const struct {
    bool data, sounds;
    const wchar_t* names;
  } cases[] = {
      {false, true, L" data 文件夹"}, {true, false, L" mp3 文件夹"}, {false, false, L" data 和 mp3 文件夹"}};
  for (const auto& c : cases) {
    const std::wstring notice = base::UnwritableFoldersNotice(c.data, c.sounds);
    EXPECT_NE(notice.find(c.names), std::wstring::npos) << platform::ToGbk(notice);
    EXPECT_NE(notice.find(L"以管理员身份运行"), std::wstring::npos);
    EXPECT_NE(notice.find(L"移到可以写入的位置"), std::wstring::npos);
  }
}

// Settings files that an older build wrote through the system's file virtualisation live in the user's
// VirtualStore; the program reads them from there until its own folder has the file.
TEST(VirtualStore, MissingSettingsFilesAreReadFromTheUsersCopy) {
  const std::wstring local = skin::testing::TempPath(L"lanxi-local-appdata");
  const std::wstring program = skin::testing::TempPath(L"lanxi-protected-program");
  ASSERT_GT(program.size(), 3u);
  ASSERT_EQ(program[1], L':');
  wchar_t oldLocal[MAX_PATH * 2] = {};
  const DWORD hadLocal = GetEnvironmentVariableW(L"LOCALAPPDATA", oldLocal, MAX_PATH * 2);
  SetEnvironmentVariableW(L"LOCALAPPDATA", local.c_str());

  // %LOCALAPPDATA%\VirtualStore + the program's path without its drive.
  std::wstring twinFolder = local + L"\\VirtualStore";
  CreateDirectoryW(local.c_str(), nullptr);
  CreateDirectoryW(twinFolder.c_str(), nullptr);
  std::wstring rest = program.substr(3);
  for (std::size_t at = 0; at != std::wstring::npos;) {
    const std::size_t slash = rest.find(L'\\', at);
    twinFolder += L"\\" + rest.substr(at, slash == std::wstring::npos ? std::wstring::npos : slash - at);
    CreateDirectoryW(twinFolder.c_str(), nullptr);
    at = slash == std::wstring::npos ? slash : slash + 1;
  }
  CreateDirectoryW(program.c_str(), nullptr);
  const std::wstring twin = twinFolder + L"\\热键.ini";
  const std::wstring real = program + L"\\热键.ini";
  PutFile(twin, "[s]\r\nk=kept\r\n");
  DeleteFileW(real.c_str());

  EXPECT_EQ(platform::IniRead(real, "s", "k"), "kept");
  // The first save puts the file into the folder, with what the copy held.
  EXPECT_TRUE(platform::IniWrite(real, "s", "j", "new"));
  EXPECT_EQ(FileBytes(real), "[s]\r\nk=kept\r\nj=new\r\n");
  // From then on the folder's own file counts.
  PutFile(twin, "[s]\r\nk=stale\r\n");
  EXPECT_EQ(platform::IniRead(real, "s", "k"), "kept");

  DeleteFileW(real.c_str());
  RemoveDirectoryW(program.c_str());
  DeleteFileW(twin.c_str());
  SetEnvironmentVariableW(L"LOCALAPPDATA", hadLocal ? oldLocal : nullptr);
}

}  // namespace
