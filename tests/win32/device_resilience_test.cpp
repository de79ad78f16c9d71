// The engine against devices that misbehave: an open or a close that hangs in the driver holds up no other
// call and is given up on; a device that is lost is opened again by itself when it returns; Free stops
// every decode for good; a press that joins a decode begun ahead of need lifts it to its own priority.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "audio/audio_engine.h"
#include "audio/sound_loader.h"
#include "tests/support/tone_wav.h"

namespace {

void WriteBytes(const std::wstring& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Runs `job` on a thread of its own; Finished tells whether it has ended within a bound.
class Worker {
 public:
  explicit Worker(std::function<void()> job) : job_(std::move(job)) {
    thread_ = CreateThread(nullptr, 0, &Worker::Run, this, 0, nullptr);
  }
  ~Worker() {
    if (thread_ != nullptr) {
      WaitForSingleObject(thread_, INFINITE);
      CloseHandle(thread_);
    }
  }
  bool Finished(DWORD withinMs) const { return WaitForSingleObject(thread_, withinMs) == WAIT_OBJECT_0; }

 private:
  static DWORD WINAPI Run(void* self) {
    static_cast<Worker*>(self)->job_();
    return 0;
  }
  std::function<void()> job_;
  HANDLE thread_ = nullptr;
};

// Polls `condition` until it holds or `ms` have passed.
bool Within(DWORD ms, const std::function<bool()>& condition) {
  const ULONGLONG deadline = GetTickCount64() + ms;
  while (!condition()) {
    if (GetTickCount64() > deadline) return false;
    Sleep(5);
  }
  return true;
}

// A decode that does not end by itself while a test looks at it: a first piece at once, then one every 5 ms
// (at 192 kHz the length cap is 20 s of that away), until the engine stops it; it gives up after a minute.
constexpr size_t kSlowPieceFrames = 8192;
std::atomic<uint64_t> gSlowFramesHanded{0};
bool SlowEndlessDecoder(const std::wstring&, audio::PcmSink& sink) {
  if (!sink.Begin(192000, 1)) return false;
  std::vector<int16_t> piece(kSlowPieceFrames, 1000);
  for (int i = 0; i < 12000 && sink.Add(piece.data(), piece.size()); ++i) {
    gSlowFramesHanded.fetch_add(piece.size());
    Sleep(5);
  }
  return true;
}

// Every decode of the scope through SlowEndlessDecoder.
struct SlowEndlessDecodes {
  SlowEndlessDecodes() {
    gSlowFramesHanded.store(0);
    audio::SetDecoderForTesting(&SlowEndlessDecoder);
  }
  ~SlowEndlessDecodes() { audio::SetDecoderForTesting(nullptr); }
};

// A bound for calls that must not wait for a device: far above what they take, far below a hang.
constexpr DWORD kPromptMs = 2000;

std::atomic<int> gAudibleBuffers{0};

void CountAudible(const float* samples, size_t frames, int channels, void*) {
  for (size_t i = 0; i < frames * channels; ++i) {
    if (std::fabs(samples[i]) > 0.0f) {
      gAudibleBuffers.fetch_add(1);
      return;
    }
  }
}

class DeviceResilienceTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    dir_ = std::wstring(temp) + L"lanxi-resilience-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
    CreateDirectoryW(dir_.c_str(), nullptr);
    WriteBytes(Tone(), test_support::ToneWav(44100, 2, 440, 1.0, 16384));
    // Five minutes at 8 kHz: its decode runs for a good while after its first frames.
    WriteBytes(Long(), test_support::ToneWav(8000, 1, 440, 300, 8000));
  }
  void TearDown() override {
    audio::testing::HangNoMore();
    audio::testing::SetMixTap(nullptr, nullptr);
    audio::Free();
    Within(10000, [] { return audio::testing::HangingInDriver() == 0; });
  }
  static std::wstring Tone() { return dir_ + L"tone.wav"; }
  static std::wstring Long() { return dir_ + L"long.wav"; }
  static std::wstring dir_;

  // A click on the engine as the sound pad makes it; true when it was heard.
  static bool ClickIsHeard() {
    gAudibleBuffers.store(0);
    const uint32_t stream = audio::StreamCreateFile(Tone());
    if (stream == 0) return false;
    audio::ChannelPlay(stream, true);
    audio::ChannelSetAttribute(stream, audio::kAttribVolume, 1.0f);
    const bool heard = Within(5000, [] { return gAudibleBuffers.load() > 0; });
    audio::ChannelStop(stream);
    audio::StreamFree(stream);
    return heard;
  }

  // Every call the GUI thread makes on a click, from another thread, within the prompt bound.
  static bool ClicksAnswerPromptly() {
    Worker clicks([] {
      for (int i = 0; i < 5; ++i) {
        const uint32_t stream = audio::StreamCreateFile(Tone());
        audio::ChannelStop(stream);
        audio::ChannelPlay(stream, true);
        audio::ChannelSetAttribute(stream, audio::kAttribVolume, 0.5f);
        audio::StreamFree(stream);
        audio::GetOutputStats();
      }
    });
    return clicks.Finished(kPromptMs);
  }
};

std::wstring DeviceResilienceTest::dir_;

TEST_F(DeviceResilienceTest, AnOpenThatHangsHoldsUpNoCallAndIsGivenUp) {
  audio::testing::HangInDriver(/*open=*/true, /*close=*/false);
  std::atomic<int> opened{-1};
  Worker init([&] { opened.store(audio::Init(audio::kDefaultDevice, 44100, nullptr) ? 1 : 0); });
  ASSERT_TRUE(Within(10000, [] { return audio::testing::HangingInDriver() > 0; }));
  EXPECT_TRUE(ClicksAnswerPromptly()) << "a click waited for the device that hangs";
  ASSERT_TRUE(init.Finished(30000)) << "the open that hangs was never given up";
  EXPECT_EQ(opened.load(), 0);
  EXPECT_EQ(audio::StreamCreateFile(Tone()), 0u) << "no device, no stream";
  EXPECT_TRUE(ClicksAnswerPromptly());

  // The driver lets go: the device is found by itself, and a click is heard.
  audio::testing::SetMixTap(&CountAudible, nullptr);
  audio::testing::HangNoMore();
  ASSERT_TRUE(Within(15000, [] {
    const uint32_t stream = audio::StreamCreateFile(Tone());
    audio::StreamFree(stream);
    return stream != 0;
  })) << "the device that hung was not opened again once it answered";
  EXPECT_TRUE(ClickIsHeard());
}

TEST_F(DeviceResilienceTest, ACloseThatHangsHoldsUpNothingAndTheNextOpenPlays) {
  ASSERT_TRUE(audio::Init(audio::kDefaultDevice, 44100, nullptr));
  audio::testing::HangInDriver(/*open=*/false, /*close=*/true);
  Worker free([] { audio::Free(); });
  ASSERT_TRUE(Within(10000, [] { return audio::testing::HangingInDriver() > 0; }));
  EXPECT_TRUE(ClicksAnswerPromptly()) << "a click waited for the device closing";
  ASSERT_TRUE(free.Finished(30000)) << "the close that hangs was never given up";

  // The old device is still stuck in its driver; a new open goes on without it.
  audio::testing::HangInDriver(false, false);
  audio::testing::SetMixTap(&CountAudible, nullptr);
  ASSERT_TRUE(audio::Init(audio::kDefaultDevice, 44100, nullptr));
  EXPECT_GT(audio::testing::HangingInDriver(), 0);
  EXPECT_TRUE(ClickIsHeard());
}

TEST_F(DeviceResilienceTest, ALostDeviceIsOpenedAgainWhenItReturns) {
  ASSERT_TRUE(audio::Init(audio::kDefaultDevice, 44100, nullptr));
  audio::testing::SetMixTap(&CountAudible, nullptr);
  ASSERT_TRUE(ClickIsHeard());
  const uint64_t reopened = audio::DeviceReopenCount();
  audio::testing::LoseDevice();
  ASSERT_TRUE(audio::testing::WaitForRenderPass());
  EXPECT_TRUE(ClicksAnswerPromptly());

  // Back, with no Init from the caller: the next click is heard.
  audio::testing::ReturnDevice();
  ASSERT_TRUE(Within(10000, [&] { return audio::DeviceReopenCount() > reopened; }))
      << "the device that returned was not opened again";
  EXPECT_TRUE(ClickIsHeard());
}

TEST_F(DeviceResilienceTest, FreeStopsEveryDecodeForGoodAndWaitsForItsThread) {
  // The decode must still run when Free comes: a real file's could reach its end (or, this long, the length
  // cap, where a prefetch returns) first on a busy machine.
  const SlowEndlessDecodes slow;
  ASSERT_TRUE(audio::Init(audio::kSilentDevice, 192000, nullptr));
  const uint64_t decodes = audio::DecodeCount();
  std::atomic<int> prefetched{-1};
  Worker prefetch([&] { prefetched.store(audio::Prefetch(Long()) ? 1 : 0); });
  ASSERT_TRUE(Within(10000, [&] { return audio::DecodeCount() > decodes; }));
  // Free comes once the sound's first second is there: its start is playable, but the file is far from
  // decoded, so the prefetch loaded nothing.
  ASSERT_TRUE(Within(10000, [] { return gSlowFramesHanded.load() >= 192000; }));
  audio::Free();
  EXPECT_EQ(audio::testing::RunningDecodeCount(), 0) << "a decoder thread runs on after Free";
  ASSERT_TRUE(prefetch.Finished(10000));
  EXPECT_EQ(prefetched.load(), 0) << "a decode stopped by Free was kept";
  // The next engine does not join the decode stopped: the file decodes anew.
  ASSERT_TRUE(audio::Init(audio::kSilentDevice, 192000, nullptr));
  const uint64_t before = audio::DecodeCount();
  const uint32_t stream = audio::StreamCreateFile(Long());
  EXPECT_NE(stream, 0u);
  EXPECT_EQ(audio::DecodeCount(), before + 1);
  audio::StreamFree(stream);
}

TEST_F(DeviceResilienceTest, APressThatJoinsAPrefetchLiftsItsDecodeAtOnce) {
  const SlowEndlessDecodes slow;  // the prefetch's decode still runs when the press comes
  ASSERT_TRUE(audio::Init(audio::kSilentDevice, 192000, nullptr));
  const uint64_t decodes = audio::DecodeCount();
  Worker prefetch([] {
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_LOWEST);
    audio::Prefetch(Long());
  });
  ASSERT_TRUE(Within(10000, [&] { return audio::DecodeCount() > decodes; }));
  ASSERT_TRUE(Within(10000, [] {
    return audio::testing::RunningDecodeCount() > 0 &&
           audio::testing::LowestDecodePriority() < THREAD_PRIORITY_NORMAL;
  })) << "the prefetch does not decode below the press";
  const uint32_t stream = audio::StreamCreateFile(Long());
  ASSERT_NE(stream, 0u);
  EXPECT_EQ(audio::DecodeCount(), decodes + 1) << "the press decoded the file a second time";
  if (audio::testing::RunningDecodeCount() > 0) {
    EXPECT_GE(audio::testing::LowestDecodePriority(), THREAD_PRIORITY_NORMAL)
        << "the joined decode still runs below the press";
  }
  audio::StreamFree(stream);
  audio::Free();
}

}  // namespace
