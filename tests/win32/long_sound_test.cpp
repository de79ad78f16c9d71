// Long files: a stream starts from its first decoded frames while the rest decodes behind it, the length
// cap holds at the device's rate, and a file the prefetch is decoding is not decoded a second time.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "audio/audio_engine.h"
#include "audio/sound_cache.h"
#include "audio/sound_loader.h"
#include "audio/voice.h"
#include "tests/support/tone_wav.h"

namespace {

void WriteBytes(const std::wstring& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class LongSoundTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    dir_ = std::wstring(temp) + L"lanxi-long-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
    CreateDirectoryW(dir_.c_str(), nullptr);
    // Ten minutes at 8 kHz: on a 192 kHz device far more than the length cap once converted.
    WriteBytes(LongWav(), test_support::ToneWav(8000, 1, 440, 600, 8000));
  }
  static void TearDownTestSuite() {
    DeleteFileW(LongWav().c_str());
    RemoveDirectoryW(dir_.c_str());
  }
  void TearDown() override { audio::Free(); }

  static std::wstring LongWav() { return dir_ + L"ten-minutes-8k.wav"; }
  static std::wstring dir_;
};

std::wstring LongSoundTest::dir_;

TEST_F(LongSoundTest, PlaysFromTheFirstFramesWhileTheRestDecodes) {
  audio::SoundCache cache;
  std::mutex lock;
  const auto sound = audio::StartSound(LongWav(), 192000, cache, lock);
  ASSERT_NE(sound, nullptr);
  EXPECT_GT(sound->Frames(), 0u);
  EXPECT_FALSE(sound->Complete()) << "the caller waited for the whole file";

  // A voice rendered meanwhile plays the frames in order, waiting where the decoder has not yet been.
  auto voice = std::make_shared<audio::Voice>(1, sound);
  const audio::VoiceList voices = {voice};
  audio::RequestPlay(*voice, true);
  struct Buffer {
    size_t from, count;
    std::vector<float> samples;
  };
  std::vector<Buffer> buffers;
  for (int i = 0; i < 200; ++i) {
    Buffer b{voice->position, 0, std::vector<float>(4800)};
    audio::RenderVoices(voices, b.samples.data(), b.samples.size(), 1, nullptr);
    b.count = voice->position - b.from;
    buffers.push_back(std::move(b));
  }
  sound->WaitUntilComplete();
  // The length cap holds at the device's rate, not only at the file's.
  EXPECT_EQ(sound->Frames(), audio::MaxFramesAt(192000));
  EXPECT_EQ(cache.Count(), 1u);
  const audio::PcmSound whole = sound->ToPcm();
  EXPECT_GT(voice->position, 0u);
  for (const Buffer& b : buffers) {
    for (size_t i = 0; i < b.samples.size(); ++i) {
      const float expected = i < b.count ? whole.samples[b.from + i] : 0.0f;
      ASSERT_FLOAT_EQ(b.samples[i] * 32768.0f, expected) << "frame " << b.from + i;
    }
  }
}

// A press on a file that the start-up prefetch is decoding right now joins that decode.
TEST_F(LongSoundTest, OneDecodePerFile) {
  ASSERT_TRUE(audio::Init(audio::kSilentDevice, 44100, nullptr));
  const uint64_t decodes = audio::DecodeCount();
  bool prefetched = false;
  std::thread prefetch([&] { prefetched = audio::Prefetch(LongWav()); });
  for (int i = 0; i < 1000 && audio::DecodeCount() == decodes; ++i) Sleep(5);
  ASSERT_EQ(audio::DecodeCount(), decodes + 1);
  const uint32_t stream = audio::StreamCreateFile(LongWav());
  EXPECT_NE(stream, 0u);
  prefetch.join();
  EXPECT_TRUE(prefetched);
  EXPECT_EQ(audio::DecodeCount(), decodes + 1);
  EXPECT_TRUE(audio::ChannelPlay(stream, true));
}

}  // namespace
