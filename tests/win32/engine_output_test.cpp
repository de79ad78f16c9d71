// The engine against its real output device: the volume set right after play is the volume of the very
// first buffer, and a device that went away releases every stream the caller frees.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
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

struct MixSeen {
  std::atomic<float> peak{0.0f};
  std::atomic<int> audibleBuffers{0};
};

void RecordMix(const float* samples, size_t frames, int channels, void* context) {
  auto* seen = static_cast<MixSeen*>(context);
  float peak = 0.0f;
  for (size_t i = 0; i < frames * channels; ++i) peak = std::max(peak, std::fabs(samples[i]));
  if (peak > 0.0f) seen->audibleBuffers.fetch_add(1);
  if (peak > seen->peak.load()) seen->peak.store(peak);
}

double Milliseconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
  LARGE_INTEGER perSecond;
  QueryPerformanceFrequency(&perSecond);
  return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(perSecond.QuadPart);
}

class EngineOutputTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    dir_ = std::wstring(temp) + L"lanxi-output-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
    CreateDirectoryW(dir_.c_str(), nullptr);
    WriteBytes(Tone(), test_support::ToneWav(44100, 2, 440, 2.0, 16384));  // half scale
  }
  void TearDown() override {
    audio::testing::SetMixTap(nullptr, nullptr);
    audio::testing::PlainBuffering(false);
    audio::SetFirstFrameHook(nullptr, nullptr);
    audio::Free();
  }
  static std::wstring Tone() { return dir_ + L"tone.wav"; }
  static std::wstring dir_;
};

std::wstring EngineOutputTest::dir_;

// The sound pad plays, then sets the volume. A device period that falls between the two must not let the
// new sound out at the volume it had before.
TEST_F(EngineOutputTest, FirstBufferHasTheVolumeSetAfterPlay) {
  ASSERT_TRUE(audio::Init(audio::kDefaultDevice, 44100, nullptr));
  MixSeen seen;
  audio::testing::SetMixTap(&RecordMix, &seen);
  int tried = 0;
  for (; tried < 10; ++tried) {
    const uint32_t stream = audio::StreamCreateFile(Tone());
    ASSERT_NE(stream, 0u);
    ASSERT_TRUE(audio::testing::WaitForRenderPass());
    seen.peak.store(0.0f);
    seen.audibleBuffers.store(0);
    LARGE_INTEGER played, volumeSet;
    ASSERT_TRUE(audio::ChannelPlay(stream, true));
    QueryPerformanceCounter(&played);
    ASSERT_TRUE(audio::testing::WaitForRenderPass());
    QueryPerformanceCounter(&volumeSet);
    ASSERT_TRUE(audio::ChannelSetAttribute(stream, audio::kAttribVolume, 0.1f));
    // A pass that came only after the engine's own limit for holding a play back proves nothing: try again.
    const bool valid = Milliseconds(played, volumeSet) < audio::kPlayHoldMs;
    for (int i = 0; i < 400 && seen.audibleBuffers.load() < 5; ++i) Sleep(5);
    EXPECT_GE(seen.audibleBuffers.load(), 5) << "the sound was not played";
    audio::ChannelStop(stream);
    audio::StreamFree(stream);
    if (!valid) continue;
    EXPECT_LE(seen.peak.load(), 0.1f * 0.5f * 1.01f) << "the first buffer went out above the volume set";
    EXPECT_GE(seen.peak.load(), 0.1f * 0.5f * 0.9f);
    break;
  }
  EXPECT_LT(tried, 10) << "no render pass came soon enough after play";
}

// Unplugged while the sound pad goes on clicking: every freed stream is let go of, and choosing a device
// again plays.
TEST_F(EngineOutputTest, LostDeviceKeepsNoFreedStreamAndReopens) {
  ASSERT_TRUE(audio::Init(audio::kDefaultDevice, 44100, nullptr));
  const int64_t before = audio::LiveStreamCount();
  uint32_t current = audio::StreamCreateFile(Tone());
  ASSERT_TRUE(audio::ChannelPlay(current, true));
  audio::testing::LoseDevice();
  ASSERT_TRUE(audio::testing::WaitForRenderPass());
  MixSeen seen;
  audio::testing::SetMixTap(&RecordMix, &seen);
  for (int click = 0; click < 200; ++click) {
    audio::ChannelStop(current);
    audio::StreamFree(current);
    current = audio::StreamCreateFile(Tone());
    ASSERT_NE(current, 0u);
    audio::ChannelPlay(current, true);
    audio::ChannelSetAttribute(current, audio::kAttribVolume, 0.5f);
  }
  audio::testing::WaitForRenderPass();
  audio::StreamFree(audio::StreamCreateFile(Tone()));  // hands the render thread's release back
  EXPECT_LE(audio::LiveStreamCount(), before + 3) << "freed streams are kept alive by the lost device";
  EXPECT_EQ(seen.audibleBuffers.load(), 0) << "a lost device mixed sound";

  ASSERT_TRUE(audio::Init(audio::kDefaultDevice, 44100, nullptr));
  EXPECT_EQ(audio::LiveStreamCount(), before);
  current = audio::StreamCreateFile(Tone());
  ASSERT_TRUE(audio::ChannelPlay(current, true));
  ASSERT_TRUE(audio::ChannelSetAttribute(current, audio::kAttribVolume, 0.5f));
  for (int i = 0; i < 400 && seen.audibleBuffers.load() == 0; ++i) Sleep(5);
  EXPECT_GT(seen.audibleBuffers.load(), 0) << "the reopened device does not play";
}

struct QueuedAhead {
  std::atomic<uint32_t> handle{0};
  std::atomic<double> ms{-1.0};
};

void RecordQueuedAhead(uint32_t handle, int64_t, double queuedAheadMs, void* context) {
  auto* seen = static_cast<QueuedAhead*>(context);
  seen->ms.store(queuedAheadMs);
  seen->handle.store(handle);
}

bool RunsUnderWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

// Windows 10 and later open the stream at the smallest period offered; elsewhere (and under Wine, which
// lacks the newer interface) the ordinary way at the default period. Either way only a period and a margin
// are kept queued, far less than the buffer.
TEST_F(EngineOutputTest, OpensAStreamWithAShortTarget) {
  EXPECT_FALSE(audio::GetOutputStats().open);
  ASSERT_TRUE(audio::Init(audio::kDefaultDevice, 44100, nullptr));
  const audio::OutputStats stats = audio::GetOutputStats();
  ASSERT_TRUE(stats.open);
  if (RunsUnderWine()) {
    EXPECT_FALSE(stats.smallestPeriod);
  }
  EXPECT_GT(stats.periodFrames, 0u);
  EXPECT_GT(stats.targetFrames, stats.periodFrames);
  EXPECT_LE(stats.targetFrames, stats.periodFrames * 2);
  EXPECT_LT(stats.targetFrames, stats.bufferFrames);
  audio::Free();
  EXPECT_FALSE(audio::GetOutputStats().open);
  ASSERT_TRUE(audio::Init(audio::kSilentDevice, 44100, nullptr));
  EXPECT_FALSE(audio::GetOutputStats().open);
}

// Presses at random moments of the device period, each cutting off the sound before: each new sound is
// written behind at most the target of older audio. Buffered the plain way, it waits behind far more.
TEST_F(EngineOutputTest, NewSoundIsQueuedBehindNoMoreThanTheTarget) {
  ASSERT_TRUE(audio::Init(audio::kDefaultDevice, 44100, nullptr));
  QueuedAhead seen;
  audio::SetFirstFrameHook(&RecordQueuedAhead, &seen);
  const auto press = [&](uint32_t* current) {
    audio::ChannelStop(*current);
    audio::StreamFree(*current);
    seen.handle.store(0);
    *current = audio::StreamCreateFile(Tone());
    audio::ChannelPlay(*current, true);
    audio::ChannelSetAttribute(*current, audio::kAttribVolume, 0.5f);
    for (int i = 0; i < 400 && seen.handle.load() != *current; ++i) Sleep(2);
    return seen.handle.load() == *current ? seen.ms.load() : -1.0;
  };
  uint32_t current = 0;
  int heard = 0, pastTarget = 0;
  for (int i = 0; i < 20; ++i) {
    Sleep(20 + (i * 7) % 23);
    const audio::OutputStats stats = audio::GetOutputStats();
    const double targetMs = 1000.0 * stats.targetFrames / stats.rate;
    const double queued = press(&current);
    if (queued < 0) continue;
    ++heard;
    // The margin may have grown since the figure was read, never shrunk by more than a step.
    const double nowTargetMs = 1000.0 * audio::GetOutputStats().targetFrames / stats.rate;
    EXPECT_LE(queued, std::max(targetMs, nowTargetMs) + 0.05) << "press " << i;
  }
  EXPECT_GE(heard, 15);
  audio::testing::PlainBuffering(true);
  ASSERT_TRUE(audio::Init(audio::kDefaultDevice, 44100, nullptr));
  current = 0;
  for (int i = 0; i < 10; ++i) {
    Sleep(20 + (i * 7) % 23);
    const double targetMs = 1000.0 * audio::GetOutputStats().targetFrames / audio::GetOutputStats().rate;
    if (press(&current) > targetMs + 0.05) ++pastTarget;
  }
  audio::testing::PlainBuffering(false);
  audio::SetFirstFrameHook(nullptr, nullptr);
  EXPECT_GE(pastTarget, 5) << "a full buffer should queue a new sound behind more than the target";
}

}  // namespace

namespace {

// The device list is filled once; outputs that come and go afterwards must not shift what its numbers open.
TEST(DeviceNumbers, MeanTheDeviceTheListNamedWhenOutputsComeAndGo) {
  std::wstring first;
  ASSERT_TRUE(audio::GetDeviceInfo(1, &first));  // the list as the device box is filled
  Sleep(1100);                                   // past the engine's reuse of one enumeration
  // An output that sorts before every other one appears: fresh numbering would make 1 name it.
  audio::testing::AddPhantomEndpoint(L"{0.0.0.00000000}.{00000000-0000-0000-0000-000000000000}", L"New");
  EXPECT_TRUE(audio::Init(1, 44100, nullptr)) << "number 1 no longer opens the device the list named";
  audio::Free();
  // A list filled now has the new output first; its number 1 is that output, which cannot be opened.
  std::wstring now;
  ASSERT_TRUE(audio::GetDeviceInfo(1, &now));
  EXPECT_EQ(now, L"New");
  EXPECT_FALSE(audio::Init(1, 44100, nullptr));
  std::wstring second;
  ASSERT_TRUE(audio::GetDeviceInfo(2, &second));
  EXPECT_EQ(second, first);
  EXPECT_TRUE(audio::Init(2, 44100, nullptr));
  audio::testing::AddPhantomEndpoint(L"", L"");
  audio::Free();
  Sleep(1100);
  ASSERT_TRUE(audio::GetDeviceInfo(1, &now));
  EXPECT_EQ(now, first);
}

}  // namespace
