// "组合框1" plays where it says when outputs come and go while the program runs: a pick opens and saves
// the device its item showed (by the endpoint id the item was filled with), with the number that device
// has now; the box is filled again when the list changes, the device in use staying selected; a device gone
// when picked is told and leaves the output in use playing. Outputs that come and go are the engine's
// phantom endpoints, which appear in every listing and cannot be opened.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/soundpad/audio_startup.h"
#include "app/soundpad/output_device.h"
#include "app/soundpad/playback.h"
#include "app/base/program_folder.h"
#include "app/soundpad/texts.h"
#include "audio/audio_engine.h"
#include "platform/form.h"
#include "platform/ini_store.h"
#include "platform/text_encoding.h"
#include "message_boxes.h"

namespace {

// Sorts before every endpoint id of the system, and after every one.
constexpr wchar_t kFirstId[] = L"{0.0.0.00000000}.{00000000-0000-0000-0000-000000000000}";
constexpr wchar_t kLastId[] = L"{9.9.9.99999999}.{ffffffff-ffff-ffff-ffff-ffffffffffff}";

// Runs `action`, then this thread's messages (where the fixture's answerer meets its message boxes) until
// `done` or `ms` have passed. A quit left by a form window of an earlier test is dropped: it would end a
// message box at once.
bool PumpUntil(const std::function<bool()>& done, DWORD ms, const std::function<void()>& action = nullptr) {
  const DWORD until = GetTickCount() + ms;
  MSG msg;
  while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
  if (action) action();
  bool met = done();
  while (!met && static_cast<LONG>(until - GetTickCount()) > 0) {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) continue;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    met = done();
    if (!met) Sleep(10);
  }
  return met;
}

form::FormSpec DeviceBoxWindow() {
  form::FormSpec layout;
  layout.caption = L"device box";
  layout.width = 300;
  layout.height = 120;
  layout.controls = {{form::Kind::ComboBox, L"组合框1", 8, 8, 160, 20, L""}};
  return layout;
}

std::wstring Settings() { return base::ProgramPath(L"\\data\\配置.ini"); }

std::string Saved(const wchar_t* key) {
  return platform::IniRead(Settings(), platform::ToGbk(L"设置"), platform::ToGbk(key));
}

class DeviceBoxTest : public testing::Test {
 protected:
  void SetUp() override {
    madeDataDir_ = CreateDirectoryW(base::ProgramPath(L"\\data").c_str(), nullptr) != FALSE;
    DeleteFileW(Settings().c_str());
    platform::IniWrite(Settings(), platform::ToGbk(L"设置"), platform::ToGbk(L"监听标识"), "");
  }
  void TearDown() override {
    audio::testing::AddPhantomEndpoint(L"", L"");
    soundpad::FreeAudio();
    window_.Destroy();
    DeleteFileW(Settings().c_str());
    if (madeDataDir_) RemoveDirectoryW(base::ProgramPath(L"\\data").c_str());
  }
  // Fills the box with an output listed before every real one; returns the box.
  HWND FillWithAnOutputFirst() {
    audio::testing::AddPhantomEndpoint(kFirstId, L"Plugged in before");
    EXPECT_TRUE(window_.Load(/*hidden=*/true));
    soundpad::FillAndOpenOutputDevice(window_);
    EXPECT_TRUE(soundpad::WaitForDeviceOpens(10000));
    return window_.Control(L"组合框1");
  }
  // The list changes behind the box: the output listed first goes, another is added after every other.
  void ChangeTheOutputs() {
    audio::testing::AddPhantomEndpoint(L"", L"");
    audio::testing::AddPhantomEndpoint(kLastId, L"Plugged in later");
  }
  void Pick(int index) {
    HWND box = window_.Control(L"组合框1");
    SendMessageW(box, CB_SETCURSEL, index, 0);
    SendMessageW(window_.Hwnd(), WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE), reinterpret_cast<LPARAM>(box));
  }

  form::Form window_{DeviceBoxWindow()};
  // Answers this thread's message boxes with OK whenever its messages run, and keeps what they said.
  testing_support::BoxAnswerer answerer_;
  std::vector<testing_support::SeenBox>& told_ = answerer_.seen;
  bool madeDataDir_ = false;
};

TEST_F(DeviceBoxTest, APickOpensAndSavesTheDeviceItsItemShowedAfterTheOutputsChanged) {
  HWND box = FillWithAnOutputFirst();
  const std::vector<std::wstring> ids = soundpad::DeviceBoxIds();
  ASSERT_GE(ids.size(), 3u) << "the test needs the phantom output and two of the sound server's";
  ASSERT_EQ(ids[0], kFirstId);
  const std::wstring picked = ids[1];  // the sound server's first output, shown second
  ChangeTheOutputs();
  Sleep(1100);  // the host picks a while after the list was filled
  PumpUntil([] { return false; }, 0, [this] { Pick(1); });
  ASSERT_TRUE(soundpad::WaitForDeviceOpens(10000));
  EXPECT_EQ(audio::OpenDeviceId(), picked) << "another device than the item's was opened";
  EXPECT_EQ(Saved(L"通道标识"), platform::ToGbk(picked));
  EXPECT_EQ(Saved(L"通道"), "1") << "the number the device has now (the output before it has gone)";
  EXPECT_TRUE(told_.empty());
  // The box is filled again with the list as it is now, and still shows the device in use.
  ASSERT_TRUE(PumpUntil([] { return soundpad::DeviceBoxIds().back() == kLastId; }, 5000))
      << "the box was not filled again after the outputs changed";
  EXPECT_EQ(soundpad::DeviceBoxIds().front(), picked);
  EXPECT_EQ(SendMessageW(box, CB_GETCURSEL, 0, 0), 0);
}

TEST_F(DeviceBoxTest, ADeviceGoneWhenPickedIsToldAndTheOutputInUsePlaysOn) {
  HWND box = FillWithAnOutputFirst();
  ASSERT_EQ(soundpad::DeviceBoxIds().front(), kFirstId);
  const std::wstring playing = audio::OpenDeviceId();
  ASSERT_FALSE(playing.empty());
  const std::string before = Saved(L"通道标识");
  ChangeTheOutputs();
  Sleep(1100);
  // The output that has gone: found so by the pick itself, or by its worker, which lists the outputs again.
  ASSERT_TRUE(PumpUntil([this] { return !told_.empty(); }, 5000, [this] { Pick(0); }))
      << "the host was not told";
  ASSERT_TRUE(soundpad::WaitForDeviceOpens(10000));
  EXPECT_EQ(told_[0].text, soundpad::text::kDeviceGone);
  EXPECT_EQ(audio::OpenDeviceId(), playing) << "the output in use was closed for a device that is gone";
  EXPECT_EQ(Saved(L"通道标识"), before);
  PumpUntil([] { return soundpad::DeviceBoxIds().back() == kLastId; }, 5000);
  const std::vector<std::wstring>& ids = soundpad::DeviceBoxIds();
  const LRESULT now = SendMessageW(box, CB_GETCURSEL, 0, 0);
  ASSERT_GE(now, 0);
  EXPECT_NE(ids[static_cast<size_t>(now)], kFirstId) << "the box shows the device that has gone";
}

}  // namespace
