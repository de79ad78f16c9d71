// 音量均衡 against the real outputs (here both on the one test device): the gain a press takes reaches the
// first buffer of the main output and of the monitor, and a press of a sound whose loudness is not known
// yet starts at once, as it is, while its measurement comes later, for the next press.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/soundpad/loudness_gain.h"
#include "app/soundpad/loudness_memory.h"
#include "audio/audio_engine.h"
#include "audio/pcm_sink.h"
#include "audio/sound_loader.h"
#include "tests/support/tone_wav.h"

namespace {

void WriteBytes(const std::wstring& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

template <typename Condition>
bool WaitUntil(Condition condition, DWORD ms = 5000) {
  for (DWORD waited = 0; waited < ms; waited += 5) {
    if (condition()) return true;
    Sleep(5);
  }
  return condition();
}

// The peak of the first buffer that holds sound, on one output.
struct FirstBuffer {
  std::atomic<bool> seen{false};
  std::atomic<float> peak{0};
};

void RecordFirst(const float* samples, size_t frames, int channels, void* context) {
  auto* first = static_cast<FirstBuffer*>(context);
  if (first->seen.load()) return;
  float peak = 0;
  for (size_t i = 0; i < frames * static_cast<size_t>(channels); ++i)
    peak = std::max(peak, std::fabs(samples[i]));
  if (peak == 0) return;
  first->peak.store(peak);
  first->seen.store(true);
}

constexpr double kAmplitude = 8192;  // -12 dBFS

class LoudnessLevellingTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    dir_ = std::wstring(temp) + L"lanxi-levelling-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
    CreateDirectoryW(dir_.c_str(), nullptr);
    // 100 ms a cycle is far below a buffer: every first buffer holds the tone's full peak.
    WriteBytes(dir_ + L"tone.wav", test_support::ToneWav(48000, 2, 1000, 2.0, kAmplitude));
    soundpad::UseLoudnessFileForTesting(dir_ + L"loudness.txt");
    soundpad::StartLoudnessMemory(true);
  }
  static void TearDownTestSuite() {
    DeleteFileW((dir_ + L"tone.wav").c_str());
    DeleteFileW((dir_ + L"slow.wav").c_str());
    DeleteFileW((dir_ + L"loudness.txt").c_str());
    RemoveDirectoryW(dir_.c_str());
  }
  void SetUp() override { ASSERT_TRUE(audio::Init(audio::kDefaultDevice, 48000, nullptr)); }
  void TearDown() override {
    audio::testing::SetMixTap(nullptr, nullptr);
    audio::testing::SetMonitorMixTap(nullptr, nullptr);
    audio::SetDecoderForTesting(nullptr);
    audio::Free();
  }
  // As a press does it (playback.cpp).
  static uint32_t Press(const std::wstring& path, float volume) {
    const uint32_t stream = audio::StreamCreateFile(path);
    const float gain = soundpad::PressGain(stream);
    if (gain != 1.0f) audio::ChannelSetAttribute(stream, audio::kAttribGain, gain);
    audio::ChannelPlay(stream, true);
    audio::ChannelSetAttribute(stream, audio::kAttribVolume, volume);
    return stream;
  }
  static std::wstring dir_;
};

std::wstring LoudnessLevellingTest::dir_;

TEST_F(LoudnessLevellingTest, TheGainReachesTheFirstBufferOfTheMainOutputAndOfTheMonitor) {
  // The monitor on an output beside the default one, which the main output plays on (under the sound server
  // both reach the same sink; the monitor never plays on the main output's own device).
  std::wstring other, id;
  for (int device = 1; other.empty() && audio::GetDeviceInfo(device, nullptr, &id); ++device)
    if (id != audio::DefaultDeviceId()) other = id;
  ASSERT_FALSE(other.empty()) << "the test needs a second output";
  audio::SetMonitor(other);
  ASSERT_TRUE(WaitUntil([] { return audio::MonitorPlaying(); })) << "the monitor did not open";
  // Measured once by a decode to its end, as the start-up prefetch does.
  ASSERT_TRUE(audio::Prefetch(dir_ + L"tone.wav"));
  audio::FileStamp file;
  audio::Loudness loudness;
  ASSERT_TRUE(audio::MeasureFile(dir_ + L"tone.wav", &loudness, &file));
  ASSERT_TRUE(soundpad::KnownLoudness(file));
  const double gainDb = soundpad::LevellingGainDb(loudness);
  ASSERT_NEAR(gainDb, -6.0, 0.2) << "a stereo sine at -12 dBFS measures -12 LUFS: "
                                 << loudness.integratedLufs;
  // An import copies the file into "mp3" and renames it there, keeping its size and write time: the copy's
  // first press is levelled by the measurement of the file chosen.
  const std::wstring named = dir_ + L"named.wav";
  ASSERT_TRUE(CopyFileW((dir_ + L"tone.wav").c_str(), named.c_str(), FALSE));
  soundpad::SetLevellingOn(true);
  const uint32_t copy = audio::StreamCreateFile(named);
  EXPECT_NEAR(soundpad::PressGain(copy), soundpad::LevellingGain(loudness), 1e-6);
  audio::StreamFree(copy);
  DeleteFileW(named.c_str());
  for (const bool on : {true, false}) {
    soundpad::SetLevellingOn(on);
    FirstBuffer main, monitor;
    audio::testing::SetMixTap(&RecordFirst, &main);
    audio::testing::SetMonitorMixTap(&RecordFirst, &monitor);
    const uint32_t stream = Press(dir_ + L"tone.wav", 0.5f);
    ASSERT_NE(stream, 0u);
    ASSERT_TRUE(WaitUntil([&] { return main.seen.load() && monitor.seen.load(); }));
    const double expected = 20 * std::log10(0.5 * kAmplitude / 32768.0) + (on ? gainDb : 0.0);
    EXPECT_NEAR(20 * std::log10(main.peak.load()), expected, 0.3) << (on ? "levelled" : "as it is");
    EXPECT_NEAR(20 * std::log10(monitor.peak.load()), expected, 0.3) << (on ? "levelled" : "as it is");
    audio::testing::SetMixTap(nullptr, nullptr);
    audio::testing::SetMonitorMixTap(nullptr, nullptr);
    audio::ChannelStop(stream);
    audio::StreamFree(stream);
  }
}

TEST_F(LoudnessLevellingTest, AFileWrittenAgainIsNotTakenForItsOldSelfAndIsMeasuredAgain) {
  soundpad::SetLevellingOn(true);
  const std::wstring path = dir_ + L"changing.wav";
  WriteBytes(path, test_support::ToneWav(48000, 2, 1000, 1.0, kAmplitude));
  ASSERT_TRUE(audio::Prefetch(path));
  audio::FileStamp before;
  const uint32_t first = audio::StreamCreateFile(path);
  ASSERT_TRUE(audio::StreamFile(first, &before));
  ASSERT_TRUE(soundpad::KnownLoudness(before));
  const double louder = soundpad::KnownLoudness(before)->integratedLufs;
  audio::StreamFree(first);
  // The same size, 12 dB quieter, written later.
  Sleep(20);
  WriteBytes(path, test_support::ToneWav(48000, 2, 1000, 1.0, kAmplitude / 4));
  FILETIME later;
  GetSystemTimeAsFileTime(&later);
  HANDLE file =
      CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  SetFileTime(file, nullptr, nullptr, &later);
  CloseHandle(file);
  const uint32_t second = audio::StreamCreateFile(path);
  audio::FileStamp after;
  ASSERT_TRUE(audio::StreamFile(second, &after));
  ASSERT_NE(after.writeTime, before.writeTime);
  // Not the old measurement: as it is, or already its own new one, never the louder file's gain.
  const auto known = soundpad::KnownLoudness(after);
  if (known) {
    EXPECT_NEAR(known->integratedLufs, louder - 12.04, 0.1);
  }
  ASSERT_TRUE(WaitUntil([&] { return soundpad::KnownLoudness(after).has_value(); }));
  EXPECT_NEAR(soundpad::KnownLoudness(after)->integratedLufs, louder - 12.04, 0.1);
  EXPECT_FALSE(soundpad::KnownLoudness(before)) << "the measurement of the file as it was is forgotten";
  audio::StreamFree(second);
  DeleteFileW(path.c_str());
}

// A decoder that hands over the first half second at once and the rest a second later.
std::atomic<bool> gSlowDecodeEnded{false};
bool SlowDecoder(const std::wstring&, audio::PcmSink& sink) {
  if (!sink.Begin(48000, 2)) return false;
  std::vector<int16_t> samples;
  for (int i = 0; i < 48000; ++i) {
    const auto v =
        static_cast<int16_t>(std::lround(kAmplitude * std::sin(2 * 3.14159265358979 * 1000 * i / 48000.0)));
    samples.push_back(v);
    samples.push_back(v);
  }
  if (!sink.Add(samples.data(), 24000)) return false;
  Sleep(1000);
  if (!sink.Add(samples.data() + 48000, 24000)) return false;
  sink.End();
  gSlowDecodeEnded.store(true);
  return true;
}

TEST_F(LoudnessLevellingTest, APressOfASoundNotMeasuredYetStartsAtOnceAsItIsAndIsMeasuredForNextTime) {
  soundpad::SetLevellingOn(true);
  WriteBytes(dir_ + L"slow.wav", test_support::ToneWav(48000, 2, 1000, 1.0, kAmplitude));
  gSlowDecodeEnded.store(false);
  audio::SetDecoderForTesting(&SlowDecoder);
  FirstBuffer main;
  audio::testing::SetMixTap(&RecordFirst, &main);
  const auto pressed = std::chrono::steady_clock::now();
  const uint32_t stream = Press(dir_ + L"slow.wav", 1.0f);
  ASSERT_NE(stream, 0u);
  ASSERT_TRUE(WaitUntil([&] { return main.seen.load(); }));
  const double heardMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - pressed).count();
  audio::FileStamp file;
  ASSERT_TRUE(audio::StreamFile(stream, &file));
  EXPECT_FALSE(gSlowDecodeEnded.load()) << "the press waited for the whole decode (" << heardMs << " ms)";
  EXPECT_LT(heardMs, 500.0);
  EXPECT_FALSE(soundpad::KnownLoudness(file)) << "not measured before the decode ended";
  EXPECT_NEAR(20 * std::log10(main.peak.load()), 20 * std::log10(kAmplitude / 32768.0), 0.3) << "as it is";
  // Measured once the decode reached the end: the next press is levelled.
  ASSERT_TRUE(WaitUntil([&] { return soundpad::KnownLoudness(file).has_value(); }, 5000));
  audio::ChannelStop(stream);
  audio::StreamFree(stream);
  const uint32_t next = audio::StreamCreateFile(dir_ + L"slow.wav");
  EXPECT_NEAR(soundpad::PressGain(next), soundpad::LevellingGain(*soundpad::KnownLoudness(file)), 1e-6);
  EXPECT_NE(soundpad::PressGain(next), 1.0f);
  soundpad::SetLevellingOn(false);
  EXPECT_EQ(soundpad::PressGain(next), 1.0f) << "with the switch off every sound plays as it is";
  audio::StreamFree(next);
}

}  // namespace
