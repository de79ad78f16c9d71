// The sound pad's press rules against the real engine and output, seen through the engine's seams (the mix
// tap and the count of live streams): a press stops and frees the sound before it, so that one sound plays
// at a time and no stream is left behind, and the new sound's first buffer already has the volume set.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "app/soundpad/playback.h"
#include "app/base/program_folder.h"
#include "audio/audio_engine.h"
#include "platform/ini_store.h"
#include "platform/text_encoding.h"
#include "tests/support/tone_wav.h"

namespace {

// The loudest sample the render thread has mixed since the last Reset, and how many audible buffers.
struct Mix {
  std::atomic<float> peak{0.0f};
  std::atomic<int> audible{0};
  void Reset() {
    peak.store(0.0f);
    audible.store(0);
  }
};

void Tap(const float* samples, size_t frames, int channels, void* context) {
  auto* mix = static_cast<Mix*>(context);
  float peak = 0.0f;
  for (size_t i = 0; i < frames * static_cast<size_t>(channels); ++i)
    peak = std::max(peak, std::fabs(samples[i]));
  if (peak > 0.001f) mix->audible.fetch_add(1);
  if (peak > mix->peak.load()) mix->peak.store(peak);
}

void WriteFile(const std::wstring& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class PlaySlotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    madeDataDir_ = CreateDirectoryW(base::ProgramPath(L"\\data").c_str(), nullptr) != FALSE;
    // A slot plays from the sound folder beside the program, whatever folder its path names.
    dir_ = base::ProgramPath(L"\\mp3");
    madeSoundDir_ = CreateDirectoryW(dir_.c_str(), nullptr) != FALSE;
    // Two seconds each at half scale, 440 and 660 Hz.
    WriteFile(dir_ + L"\\a.wav", test_support::ToneWav(44100, 2, 440, 2.0, 16384));
    WriteFile(dir_ + L"\\b.wav", test_support::ToneWav(44100, 2, 660, 2.0, 16384));
    const std::wstring paths = base::ProgramPath(L"\\data\\路径.ini");
    const std::string section = platform::ToGbk(L"配置");
    ASSERT_TRUE(platform::IniWrite(paths, section, "1", platform::ToGbk(dir_ + L"\\a.wav")));
    ASSERT_TRUE(platform::IniWrite(paths, section, "2", platform::ToGbk(dir_ + L"\\b.wav")));
    ASSERT_TRUE(audio::Init(audio::kDefaultDevice, 44100, nullptr));
    audio::testing::SetMixTap(&Tap, &mix_);
  }
  void TearDown() override {
    audio::testing::SetMixTap(nullptr, nullptr);
    soundpad::StopPlayback();
    soundpad::SetOutputVolume(1.0f);
    audio::Free();
    DeleteFileW((dir_ + L"\\a.wav").c_str());
    DeleteFileW((dir_ + L"\\b.wav").c_str());
    if (madeSoundDir_) RemoveDirectoryW(dir_.c_str());
    DeleteFileW(base::ProgramPath(L"\\data\\路径.ini").c_str());
    if (madeDataDir_) RemoveDirectoryW(base::ProgramPath(L"\\data").c_str());
  }

  // A press returns at once and its sound starts on a worker: waits until the press's stream is the current
  // one (another than `previous`; 0 for a slot without a file).
  static bool Started(uint32_t previous, bool expectStream = true) {
    for (int i = 0; i < 600; ++i) {
      const uint32_t current = soundpad::CurrentStream;
      if (expectStream ? current != 0 && current != previous : current == 0) return true;
      Sleep(5);
    }
    return false;
  }

  // Waits until `buffers` audible buffers have been mixed since the last Reset.
  bool HeardFor(int buffers) {
    for (int i = 0; i < 400 && mix_.audible.load() < buffers; ++i) Sleep(5);
    return mix_.audible.load() >= buffers;
  }

  Mix mix_;
  std::wstring dir_;
  bool madeDataDir_ = false;
  bool madeSoundDir_ = false;
};

// Half-scale tones at a quarter volume: one sound alone peaks at an eighth of full scale; the previous sound
// left playing beside it, or a first buffer at full volume, goes above it.
TEST_F(PlaySlotTest, APressCutsOffAndFreesTheSoundBeforeItAndStartsAtTheVolumeSet) {
  const float alone = 0.5f * 0.25f;
  soundpad::SetOutputVolume(0.25f);
  const int64_t streamsBefore = audio::LiveStreamCount();
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    for (int slot : {1, 2}) {
      SCOPED_TRACE(testing::Message() << "slot " << slot);
      const uint32_t previous = soundpad::CurrentStream;
      mix_.Reset();
      soundpad::PlaySlot(slot);
      ASSERT_TRUE(Started(previous)) << "the slot's file did not open";
      ASSERT_TRUE(HeardFor(10)) << "the slot was not heard";
      EXPECT_LE(mix_.peak.load(), alone * 1.02f) << "louder than the new sound alone at the volume set";
      EXPECT_GE(mix_.peak.load(), alone * 0.9f);
      // The sound before is gone, not only silent: its handle no longer plays, and once the render thread
      // has let go of it only the new stream is left.
      if (previous != 0) {
        EXPECT_FALSE(audio::ChannelStop(previous)) << "the previous stream was not freed";
      }
      ASSERT_TRUE(audio::testing::WaitForRenderPass());
      ASSERT_TRUE(audio::testing::WaitForRenderPass());
      EXPECT_EQ(audio::LiveStreamCount(), streamsBefore + 1);
    }
  }
}

// A slot whose file is gone silences what was playing, and frees it.
TEST_F(PlaySlotTest, ASlotWithoutAFileSilencesThePreviousSound) {
  soundpad::PlaySlot(1);
  ASSERT_TRUE(Started(0));
  const uint32_t previous = soundpad::CurrentStream;
  ASSERT_TRUE(HeardFor(5));
  soundpad::PlaySlot(3);  // no key 3 in the file
  EXPECT_TRUE(Started(previous, /*expectStream=*/false));
  EXPECT_FALSE(audio::ChannelStop(previous)) << "the previous stream was not freed";
  ASSERT_TRUE(audio::testing::WaitForRenderPass());
  mix_.Reset();
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(audio::testing::WaitForRenderPass());
  EXPECT_EQ(mix_.audible.load(), 0) << "the previous sound went on";
}

}  // namespace
