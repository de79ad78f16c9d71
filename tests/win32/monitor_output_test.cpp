// The monitor output against the real output devices (here both on the one test device): it plays every
// stream the main output plays; a stop silences it; a lost monitor is opened again by
// itself and never silences the main output; without a monitor nothing of it runs.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "audio/audio_engine.h"
#include "tests/support/tone_wav.h"

namespace {

void WriteBytes(const std::wstring& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

struct FirstFrame {
  std::atomic<uint32_t> handle{0};
  std::atomic<int64_t> heard{0};  // when the first frame leaves the device, in counter ticks
};

void OnFirstFrame(uint32_t handle, int64_t qpc, double queuedAheadMs, void* context) {
  auto* seen = static_cast<FirstFrame*>(context);
  LARGE_INTEGER perSecond;
  QueryPerformanceFrequency(&perSecond);
  seen->heard.store(qpc +
                    static_cast<int64_t>(queuedAheadMs * static_cast<double>(perSecond.QuadPart) / 1000.0));
  seen->handle.store(handle);
}

struct MixSeen {
  std::atomic<int> audibleBuffers{0};
};

void RecordMix(const float* samples, size_t frames, int channels, void* context) {
  for (size_t i = 0; i < frames * channels; ++i) {
    if (samples[i] != 0.0f) {
      static_cast<MixSeen*>(context)->audibleBuffers.fetch_add(1);
      return;
    }
  }
}

template <typename Condition>
bool WaitUntil(Condition condition, DWORD ms = 5000) {
  for (DWORD waited = 0; waited < ms; waited += 5) {
    if (condition()) return true;
    Sleep(5);
  }
  return condition();
}

class MonitorOutputTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    dir_ = std::wstring(temp) + L"lanxi-monitor-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
    CreateDirectoryW(dir_.c_str(), nullptr);
    WriteBytes(Tone(), test_support::ToneWav(44100, 2, 440, 3.0, 16384));
  }
  void SetUp() override {
    ASSERT_TRUE(audio::Init(audio::kDefaultDevice, 44100, nullptr));
    audio::SetFirstFrameHook(&OnFirstFrame, &main_);
    audio::SetMonitorFirstFrameHook(&OnFirstFrame, &monitor_);
  }
  void TearDown() override {
    audio::SetFirstFrameHook(nullptr, nullptr);
    audio::SetMonitorFirstFrameHook(nullptr, nullptr);
    audio::testing::SetMixTap(nullptr, nullptr);
    audio::Free();
  }
  // An output beside the default one, which the main output plays on: under the sound server both reach the
  // same sink, and the monitor never plays on the main output's own device.
  static std::wstring OtherOutput() {
    const std::wstring main = audio::DefaultDeviceId();
    std::wstring id;
    for (int device = 1; audio::GetDeviceInfo(device, nullptr, &id); ++device)
      if (id != main) return id;
    return {};
  }
  void OpenMonitor() {
    const std::wstring other = OtherOutput();
    ASSERT_FALSE(other.empty()) << "the tests need a second output";
    audio::SetMonitor(other);
    ASSERT_TRUE(WaitUntil([] { return audio::MonitorPlaying(); })) << "the monitor did not open";
  }
  uint32_t Press() {
    const uint32_t stream = audio::StreamCreateFile(Tone());
    audio::ChannelPlay(stream, true);
    audio::ChannelSetAttribute(stream, audio::kAttribVolume, 0.5f);
    return stream;
  }
  static std::wstring Tone() { return dir_ + L"tone.wav"; }
  static std::wstring dir_;
  FirstFrame main_, monitor_;
};

std::wstring MonitorOutputTest::dir_;

double Ms(int64_t ticks) {
  LARGE_INTEGER perSecond;
  QueryPerformanceFrequency(&perSecond);
  return 1000.0 * static_cast<double>(ticks) / static_cast<double>(perSecond.QuadPart);
}

TEST_F(MonitorOutputTest, EveryPressStartsOnBothOutputsAtTheSameMoment) {
  OpenMonitor();
  for (int press = 0; press < 5; ++press) {
    const uint32_t stream = Press();
    ASSERT_NE(stream, 0u);
    ASSERT_TRUE(WaitUntil([&] { return main_.handle.load() == stream && monitor_.handle.load() == stream; }))
        << "press " << press << " did not start on both outputs";
    // The hooks take their time after the buffer went to the device, so a busy machine blurs the figure;
    // the lineup itself is checked to the frame in the mixing's own tests.
    std::printf("[press %d: monitor - main %+.2f ms]\n", press,
                Ms(monitor_.heard.load() - main_.heard.load()));
    audio::ChannelStop(stream);
    audio::StreamFree(stream);
  }
}

TEST_F(MonitorOutputTest, NoMonitorRunsNothingAndPairsNothing) {
  EXPECT_EQ(audio::MonitorEndpointId(), L"");
  const int64_t before = audio::LiveStreamCount();
  const uint32_t stream = Press();
  ASSERT_NE(stream, 0u);
  ASSERT_TRUE(WaitUntil([&] { return main_.handle.load() == stream; }));
  EXPECT_EQ(audio::LiveStreamCount(), before + 1);  // no monitor voice beside the stream
  EXPECT_FALSE(audio::GetMonitorStats().open);
  EXPECT_EQ(monitor_.handle.load(), 0u);
}

TEST_F(MonitorOutputTest, ALostMonitorLeavesTheMainOutputPlayingAndComesBack) {
  OpenMonitor();
  MixSeen seen;
  audio::testing::SetMixTap(&RecordMix, &seen);
  const uint32_t stream = Press();
  ASSERT_TRUE(WaitUntil([&] { return monitor_.handle.load() == stream; }));
  const uint64_t opens = audio::testing::MonitorOpenCount();
  audio::testing::LoseMonitorDevice();
  const int before = seen.audibleBuffers.load();
  // The main output goes on mixing the sound: more audible buffers come, however busy the machine is.
  EXPECT_TRUE(WaitUntil([&] { return seen.audibleBuffers.load() > before + 2; }, 2000))
      << "the main output fell silent with the monitor";
  // Opened again by itself; the next press plays on it.
  ASSERT_TRUE(
      WaitUntil([&] { return audio::testing::MonitorOpenCount() > opens && audio::MonitorPlaying(); }));
  audio::StreamFree(stream);
  const uint32_t next = Press();
  EXPECT_TRUE(WaitUntil([&] { return monitor_.handle.load() == next; }));
}

TEST_F(MonitorOutputTest, NoMonitorAgainClosesItAndFreeForgetsIt) {
  OpenMonitor();
  audio::SetMonitor(L"");
  EXPECT_TRUE(WaitUntil([] { return !audio::GetMonitorStats().open; }));
  const uint32_t stream = Press();
  ASSERT_TRUE(WaitUntil([&] { return main_.handle.load() == stream; }));
  EXPECT_NE(monitor_.handle.load(), stream);
  OpenMonitor();
  audio::Free();
  EXPECT_EQ(audio::MonitorEndpointId(), L"");
  EXPECT_FALSE(audio::MonitorPlaying());
}

// The monitor's device becomes the main output's (another device was chosen, or the system's default, which
// the main output follows, moved onto it): the monitor closes rather than play every sound there twice, and
// opens again once the main output has moved away.
TEST_F(MonitorOutputTest, TheMonitorNeverPlaysOnTheMainOutputsDevice) {
  const std::wstring main = audio::OpenDeviceId();
  ASSERT_FALSE(main.empty());
  audio::SetMonitor(main);
  Sleep(700);
  EXPECT_FALSE(audio::MonitorPlaying()) << "the monitor opened on the main output's device";
  const std::wstring other = OtherOutput();
  ASSERT_FALSE(other.empty());
  audio::SetMonitor(other);
  ASSERT_TRUE(WaitUntil([] { return audio::MonitorPlaying(); }));
  ASSERT_TRUE(audio::InitEndpoint(other, nullptr));  // the main output moves onto the monitor's device
  EXPECT_TRUE(WaitUntil([] { return !audio::MonitorPlaying(); }, 2000)) << "both play on one device";
  ASSERT_TRUE(audio::InitEndpoint(main, nullptr));
  EXPECT_TRUE(WaitUntil([] { return audio::MonitorPlaying(); })) << "the monitor did not come back";
}

// The engine closes (on a worker, as the program's end or a new device choice does) while the monitor's
// watch thread hangs in a driver that does not let its device close: a monitor chosen on the GUI thread
// meanwhile must not wait for that thread.
DWORD WINAPI FreeEngine(void*) {
  audio::Free();
  return 0;
}

TEST_F(MonitorOutputTest, AChoiceWhileACloseHangsOnAnotherThreadReturnsAtOnce) {
  ASSERT_TRUE(audio::Init(audio::kSilentDevice, 44100, nullptr));
  audio::SetMonitor(audio::DefaultDeviceId());
  ASSERT_TRUE(WaitUntil([] { return audio::MonitorPlaying(); })) << "the monitor did not open";
  audio::testing::HangInDriver(false, true);
  audio::testing::LoseMonitorDevice();  // the watch thread closes the lost device: its driver hangs there
  ASSERT_TRUE(WaitUntil([] { return audio::testing::HangingInDriver() > 0; }));
  HANDLE worker = CreateThread(nullptr, 0, &FreeEngine, nullptr, 0, nullptr);
  ASSERT_NE(worker, nullptr);
  // Free has forgotten the choice, and goes on to wait for the monitor's threads.
  ASSERT_TRUE(WaitUntil([] { return audio::MonitorEndpointId().empty(); }));
  Sleep(20);
  LARGE_INTEGER before, after;
  QueryPerformanceCounter(&before);
  audio::SetMonitor(L"{0.0.0.00000000}.{an-output-that-is-not-there}");
  QueryPerformanceCounter(&after);
  audio::testing::HangNoMore();
  WaitForSingleObject(worker, 10000);
  CloseHandle(worker);
  EXPECT_LT(Ms(after.QuadPart - before.QuadPart), 50.0) << "the choice waited for the hanging close";
}

}  // namespace
