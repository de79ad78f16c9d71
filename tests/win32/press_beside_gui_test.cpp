// A press never holds the GUI thread: the slot's file is opened and the start of its sound decoded on a
// worker. A decode that never delivers leaves its press silent after the engine's deadline, the window
// answering throughout, and a later press plays at once beside it.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <string>
#include <vector>

#include "app/soundpad/playback.h"
#include "app/soundpad/press_workers.h"
#include "app/base/program_folder.h"
#include "audio/audio_engine.h"
#include "audio/pcm_sink.h"
#include "audio/sound_loader.h"
#include "platform/ini_store.h"
#include "platform/text_encoding.h"
#include "tests/support/tone_wav.h"

namespace {

HANDLE gRelease = nullptr;  // set: the decode that never delivers gives up

// The files named "never..." decode as a codec that hangs would; the others give a short tone at once.
bool SeamDecoder(const std::wstring& path, audio::PcmSink& sink) {
  if (path.find(L"never") != std::wstring::npos) {
    WaitForSingleObject(gRelease, INFINITE);
    return false;
  }
  std::vector<int16_t> tone(44100);
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<int16_t>((i % 100) * 200 - 10000);
  if (!sink.Begin(44100, 1)) return false;
  sink.Add(tone.data(), tone.size());
  sink.End();
  return true;
}

double MsSince(const LARGE_INTEGER& start) {
  LARGE_INTEGER now, perSecond;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&perSecond);
  return 1000.0 * static_cast<double>(now.QuadPart - start.QuadPart) /
         static_cast<double>(perSecond.QuadPart);
}

template <typename Condition>
bool WaitUntil(Condition condition, DWORD ms) {
  for (DWORD waited = 0; waited < ms; waited += 5) {
    if (condition()) return true;
    Sleep(5);
  }
  return condition();
}

// A GUI thread of its own: a window, the presses asked for run there as a click handler would run them, and
// a message loop.
class GuiThread {
 public:
  static constexpr UINT kPress = WM_APP + 1;

  GuiThread() {
    ready_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    thread_ = CreateThread(nullptr, 0, &GuiThread::Main, this, 0, nullptr);
    WaitForSingleObject(ready_, 5000);
  }
  ~GuiThread() {
    if (window_ != nullptr) PostMessageW(window_, WM_CLOSE, 0, 0);
    WaitForSingleObject(thread_, 10000);
    CloseHandle(thread_);
    CloseHandle(ready_);
  }
  // Asks the thread to press `slot`; true when the press has returned within `ms`, its time in PressMs.
  bool Press(int slot, DWORD ms) {
    pressed_.store(false);
    PostMessageW(window_, kPress, static_cast<WPARAM>(slot), 0);
    return WaitUntil([this] { return pressed_.load(); }, ms);
  }
  double PressMs() const { return pressMs_.load(); }
  // Whether the window answers a message within `ms`.
  bool Answers(UINT ms) const {
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, ms, &result) != 0;
  }

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<GuiThread*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == kPress && self != nullptr) {
      LARGE_INTEGER start;
      QueryPerformanceCounter(&start);
      soundpad::PlaySlot(static_cast<int>(wParam));
      self->pressMs_.store(MsSince(start));
      self->pressed_.store(true);
      return 0;
    }
    if (message == WM_CLOSE) {
      DestroyWindow(window);
      PostQuitMessage(0);
      return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }
  static DWORD WINAPI Main(void* param) {
    auto* self = static_cast<GuiThread*>(param);
    WNDCLASSW wc = {};
    wc.lpfnWndProc = &GuiThread::Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"LanxiPressTestWindow";
    RegisterClassW(&wc);
    self->window_ = CreateWindowW(wc.lpszClassName, L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                  wc.hInstance, nullptr);
    SetWindowLongPtrW(self->window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    SetEvent(self->ready_);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    return 0;
  }

  HANDLE ready_ = nullptr;
  HANDLE thread_ = nullptr;
  HWND window_ = nullptr;
  std::atomic<bool> pressed_{false};
  std::atomic<double> pressMs_{0};
};

class PressBesideGui : public testing::Test {
 protected:
  void SetUp() override {
    gRelease = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // A slot plays from the sound folder beside the program, whatever folder its path names.
    dir_ = base::ProgramPath(L"\\mp3\\");
    madeSoundDir_ = CreateDirectoryW(dir_.c_str(), nullptr) != FALSE;
    const std::vector<uint8_t> wav = test_support::ToneWav(44100, 1, 440, 1.0, 8000);
    for (const wchar_t* name : {L"never.wav", L"good.wav"}) {
      std::ofstream out((dir_ + name).c_str(), std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    }
    madeDataDir_ = CreateDirectoryW(base::ProgramPath(L"\\data").c_str(), nullptr) != FALSE;
    paths_ = base::ProgramPath(L"\\data\\路径.ini");
    DeleteFileW(paths_.c_str());
    platform::IniWrite(paths_, platform::ToGbk(L"配置"), "1", platform::ToGbk(dir_ + L"never.wav"));
    platform::IniWrite(paths_, platform::ToGbk(L"配置"), "2", platform::ToGbk(dir_ + L"good.wav"));
    ASSERT_TRUE(audio::Init(audio::kDefaultDevice, 44100, nullptr));
    audio::SetDecoderForTesting(&SeamDecoder);
  }
  void TearDown() override {
    SetEvent(gRelease);
    soundpad::StopPlayback();
    audio::SetDecoderForTesting(nullptr);
    audio::Free();
    DeleteFileW(paths_.c_str());
    if (madeDataDir_) RemoveDirectoryW(base::ProgramPath(L"\\data").c_str());
    DeleteFileW((dir_ + L"never.wav").c_str());
    DeleteFileW((dir_ + L"good.wav").c_str());
    if (madeSoundDir_) RemoveDirectoryW(dir_.c_str());
    CloseHandle(gRelease);
  }
  std::wstring dir_;
  std::wstring paths_;
  bool madeDataDir_ = false;
  bool madeSoundDir_ = false;
};

TEST_F(PressBesideGui, APressOnADecodeThatNeverDeliversReturnsAtOnceAndIsSilent) {
  GuiThread gui;
  const int64_t streams = audio::LiveStreamCount();
  ASSERT_TRUE(gui.Press(1, 1000)) << "the press did not return: its decode holds the GUI thread";
  EXPECT_LT(gui.PressMs(), 50.0);
  EXPECT_TRUE(gui.Answers(200)) << "the window does not answer while the decode hangs";
  // The engine gives up on the decode after its deadline: the press plays nothing.
  EXPECT_TRUE(WaitUntil([] { return audio::testing::RunningDecodeCount() == 1; }, 1000));
  EXPECT_TRUE(WaitUntil([] { return soundpad::BusyPressWorkers() == 0; }, 5000))
      << "the press still waits for the decode: enough of them would leave no worker for the next press";
  EXPECT_EQ(audio::LiveStreamCount(), streams) << "a stream was made of a decode that gave nothing";
  EXPECT_EQ(soundpad::CurrentStream.load(), 0u);
  EXPECT_TRUE(gui.Answers(200));
}

TEST_F(PressBesideGui, ALaterPressPlaysAtOnceBesideOneThatHangsAndIsNotCutOffByIt) {
  GuiThread gui;
  ASSERT_TRUE(gui.Press(1, 1000));
  ASSERT_TRUE(gui.Press(2, 1000));
  ASSERT_TRUE(WaitUntil([] { return soundpad::CurrentStream.load() != 0; }, 2000))
      << "the later press waited behind the one that hangs";
  const uint32_t playing = soundpad::CurrentStream.load();
  SetEvent(gRelease);  // the hanging decode ends now, with nothing: its press must not take over
  Sleep(300);
  EXPECT_EQ(soundpad::CurrentStream.load(), playing);
  EXPECT_TRUE(gui.Answers(200));
}

}  // namespace
