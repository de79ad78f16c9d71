/*
 * Drives the sound engine through its public calls, then checks the mixing functions on samples
 * held in memory. The suite's set-up writes one set of good, misnamed and broken files into a
 * folder of its own, and the tests hand those paths to StreamCreateFile or LoadSound. A test that
 * needs the engine opens it with Init, and TearDown closes it again, so no stream carries over to
 * the next test. Real playback is observed through the first-frame hook, which fills atomics that
 * the test polls. The mixing tests need no device, and compare rendered floats with values worked
 * out from a known ramp.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "audio/audio_engine.h"
#include "audio/endpoint_list.h"
#include "audio/sound_cache.h"
#include "audio/sound_loader.h"
#include "audio/sound_mixer.h"
#include "audio/voice.h"
#include "tests/support/tone_wav.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A file that can't be opened gives an empty vector, not an error, so the caller has to check the
// size.
std::vector<uint8_t> ReadBytes(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::wstring& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A peak of 16384 out of 32768 is the 0.5 that the tests expect back from ToneLevel.
std::vector<uint8_t> ToneWav(uint32_t rate, int channels, double hz, double seconds) {
  return test_support::ToneWav(rate, channels, hz, seconds, 16384);  // half scale
}

// Amplitude of `hz` over the middle half of a sound's first channel.
double ToneLevel(const audio::PcmSound& s, double hz) {
  // Leaving out the first and last quarter keeps the silence that MP3 coding adds at the ends out
  // of the measurement.
  const size_t n = s.Frames(), from = n / 4, to = 3 * n / 4;
  double re = 0, im = 0;
  for (size_t i = from; i < to; ++i) {
    const double v = s.samples[i * s.channels] / 32768.0;
    re += v * std::cos(2 * kPi * hz * i / s.rate);
    im += v * std::sin(2 * kPi * hz * i / s.rate);
  }
  // Combining the cosine and sine sums makes the result independent of phase. A sine of peak A
  // sums to about A * N / 2 over N frames, so the factor 2 / N gives A back.
  return 2 * std::sqrt(re * re + im * im) / static_cast<double>(to - from);
}

// The files are written once for the whole suite and shared, so a test that changes a file writes
// one under a name of its own, as CacheFollowsTheFileNotJustItsName does.
class AudioEngineTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // GetTempPathW ends its result with a backslash, so the name is appended directly. The process
    // id keeps test programs running at the same time out of each other's files.
    dir_ = std::wstring(temp) + L"lanxi-audio-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
    CreateDirectoryW(dir_.c_str(), nullptr);
    // The source folder is reached through drive Z:, so LANXI_SOURCE_DIR must be a string literal
    // holding a path without a drive letter.
    std::wstring data = L"Z:" LANXI_SOURCE_DIR L"/tests/data/";
    for (auto& c : data)
      if (c == L'/') c = L'\\';
    const auto mp3 = ReadBytes(data + L"tone-440hz-mono.mp3");
    // Stops the set-up when the fixture is missing; truncated.mp3 below takes the first 100 bytes
    // and would read past the end of an empty vector.
    ASSERT_GT(mp3.size(), 1000u);
    const auto wav = ToneWav(44100, 2, 1000, 0.25);
    WriteBytes(Path(L"tone.wav"), wav);
    WriteBytes(Path(L"tone.mp3"), mp3);
    WriteBytes(Path(L"mp3-named.wav"), mp3);
    WriteBytes(Path(L"wav-named.mp3"), wav);
    // The last four bytes are the size, seven bits in each: 0, 0, 1, 0 means 1 * 128. The ten
    // header bytes are not counted in it, hence the resize to 10 + 128.
    std::vector<uint8_t> tagged = {'I', 'D', '3', 3, 0, 0, 0, 0, 1, 0};  // a 128-byte ID3v2 tag, then the MP3
    tagged.resize(10 + 128, 0);
    tagged.insert(tagged.end(), mp3.begin(), mp3.end());
    WriteBytes(Path(L"id3-tagged.mp3"), tagged);
    const std::string text = "这不是音频文件 / not audio at all\r\n";
    WriteBytes(Path(L"text.mp3"), std::vector<uint8_t>(text.begin(), text.end()));
    WriteBytes(Path(L"empty.wav"), {});
    WriteBytes(Path(L"truncated.mp3"), std::vector<uint8_t>(mp3.begin(), mp3.begin() + 100));
    std::vector<uint8_t> noise(4096);
    // A multiplicative hash gives the same noise on each run. It starts with the bytes 0 and 187,
    // so no RIFF mark stands at the front.
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<uint8_t>((i * 2654435761u) >> 13);
    WriteBytes(Path(L"noise.wav"), noise);
    // A folder with a sound's name: the path exists, yet there is nothing to open as a file.
    CreateDirectoryW(Path(L"folder.mp3").c_str(), nullptr);
    WriteBytes(Path(L"音效.wav"), wav);
    stereoMp3_ = data + L"tone-1khz-stereo.mp3";
  }

  // The hook's context is a local of the test that set it, so it must not stay registered for the
  // next test. Free also runs after tests whose Init failed or was never called.
  void TearDown() override {
    audio::SetFirstFrameHook(nullptr, nullptr);
    audio::Free();
  }

  static std::wstring Path(const std::wstring& name) { return dir_ + name; }

  static std::wstring dir_;
  static std::wstring stereoMp3_;
};

std::wstring AudioEngineTest::dir_;
std::wstring AudioEngineTest::stereoMp3_;

TEST_F(AudioEngineTest, BadFilesGiveNoStream) {
  ASSERT_TRUE(audio::Init(audio::kSilentDevice, 44100, nullptr));
  const std::wstring longPath = dir_ + std::wstring(10000 - dir_.size() - 4, L'a') + L".mp3";
  // The count of 13 given with the tone.wav string keeps its embedded zero and the four characters
  // after it; without the count the string would end at the zero.
  const std::wstring cases[] = {L"",
                                Path(L"missing.mp3"),
                                Path(L"folder.mp3"),
                                dir_,
                                Path(L"empty.wav"),
                                Path(L"text.mp3"),
                                Path(L"noise.wav"),
                                Path(L"truncated.mp3"),
                                longPath,
                                std::wstring(L"tone.wav\0.mp3", 13),
                                L"\\\\?\\" + longPath};
  for (const auto& path : cases) {
    EXPECT_EQ(audio::StreamCreateFile(path), 0u) << "path of " << path.size() << " characters";
  }
  EXPECT_EQ(audio::StreamCreateFile(std::string()), 0u);
}

TEST_F(AudioEngineTest, BadHandlesDoNothing) {
  ASSERT_TRUE(audio::Init(audio::kSilentDevice, 44100, nullptr));
  const uint32_t freed = audio::StreamCreateFile(Path(L"tone.wav"));
  ASSERT_NE(freed, 0u);
  ASSERT_TRUE(audio::StreamFree(freed));
  const uint32_t voided = audio::StreamCreateFile(Path(L"tone.wav"));
  ASSERT_NE(voided, 0u);
  audio::Free();
  // If numbering began anew with each Init, `live` could equal `freed` or `voided`, and the loop
  // below would act on a valid stream.
  ASSERT_TRUE(audio::Init(audio::kSilentDevice, 44100, nullptr));  // handles of the closed engine stay void
  const uint32_t live = audio::StreamCreateFile(Path(L"tone.wav"));
  ASSERT_NE(live, 0u);
  for (uint32_t handle : {0u, freed, voided, live + 1000u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(handle);
    EXPECT_FALSE(audio::ChannelPlay(handle, true));
    EXPECT_FALSE(audio::ChannelSetAttribute(handle, audio::kAttribVolume, 0.5f));
    EXPECT_FALSE(audio::ChannelStop(handle));
    EXPECT_FALSE(audio::StreamFree(handle));
  }
  // The handle is good here, so these two calls fail on their arguments alone: an attribute other
  // than the volume, and a volume that is not a number. The stream survives both and can be freed
  // once.
  EXPECT_FALSE(audio::ChannelSetAttribute(live, 1, 0.5f));
  EXPECT_FALSE(audio::ChannelSetAttribute(live, audio::kAttribVolume, NAN));
  EXPECT_TRUE(audio::StreamFree(live));
  EXPECT_FALSE(audio::StreamFree(live));
}

TEST_F(AudioEngineTest, NothingWorksBeforeInitOrAfterAFailedInit) {
  EXPECT_EQ(audio::StreamCreateFile(Path(L"tone.wav")), 0u);
  // 129 and -2 lie outside the accepted device numbers. A refused Init must leave the engine
  // closed, which the next StreamCreateFile confirms.
  EXPECT_FALSE(audio::Init(129, 44100, nullptr));
  EXPECT_FALSE(audio::Init(-2, 44100, nullptr));
  EXPECT_EQ(audio::StreamCreateFile(Path(L"tone.wav")), 0u);
  EXPECT_FALSE(audio::ChannelPlay(1, true));
}

TEST_F(AudioEngineTest, SilentDeviceAcceptsEveryCall) {
  ASSERT_TRUE(audio::Init(audio::kSilentDevice, 44100, nullptr));
  const uint32_t handle = audio::StreamCreateFile(Path(L"tone.mp3"));
  ASSERT_NE(handle, 0u);
  EXPECT_TRUE(audio::ChannelPlay(handle, true));
  EXPECT_TRUE(audio::ChannelSetAttribute(handle, audio::kAttribVolume, 0.3f));
  EXPECT_TRUE(audio::ChannelPlay(handle, false));
  // Stopping keeps the handle valid, so a second stop succeeds as well; only StreamFree ends it.
  EXPECT_TRUE(audio::ChannelStop(handle));
  EXPECT_TRUE(audio::ChannelStop(handle));
  EXPECT_TRUE(audio::StreamFree(handle));
}

// Names lie: the decoder is chosen by what the file holds.
TEST_F(AudioEngineTest, FormatComesFromTheContent) {
  struct Case {
    const wchar_t* name;
    double hz;
    double seconds;
  };
  // LoadSound works on the cache and lock passed to it, so this test needs no Init and shares no
  // sounds with the engine.
  audio::SoundCache cache;
  std::mutex lock;
  for (const Case& c :
       {Case{L"tone.mp3", 440, 0.5}, Case{L"mp3-named.wav", 440, 0.5}, Case{L"id3-tagged.mp3", 440, 0.5},
        Case{L"wav-named.mp3", 1000, 0.25}, Case{L"tone.wav", 1000, 0.25}}) {
    SCOPED_TRACE(testing::Message() << std::string(c.name, c.name + wcslen(c.name)));
    const auto sound = audio::LoadSound(Path(c.name), 48000, cache, lock);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->rate, 48000u);
    // MP3 decoders add up to a frame or two of delay and padding.
    EXPECT_NEAR(static_cast<double>(sound->Frames()) / 48000, c.seconds, 0.06);
    EXPECT_NEAR(ToneLevel(sound->ToPcm(), c.hz), 0.5, 0.05);
  }
  const auto stereo = audio::LoadSound(stereoMp3_, 44100, cache, lock);
  ASSERT_NE(stereo, nullptr);
  EXPECT_EQ(stereo->Channels(), 2);
  EXPECT_NEAR(ToneLevel(stereo->ToPcm(), 1000), 0.5, 0.05);
}

TEST_F(AudioEngineTest, CacheFollowsTheFileNotJustItsName) {
  audio::SoundCache cache;
  std::mutex lock;
  const std::wstring path = Path(L"replaced.wav");
  WriteBytes(path, ToneWav(44100, 1, 500, 0.1));
  const auto first = audio::LoadSound(path, 48000, cache, lock);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(audio::LoadSound(path, 48000, cache, lock), first);  // the same decoded sound, not a new one
  EXPECT_NE(audio::LoadSound(path, 44100, cache, lock), first);  // another device rate converts anew
  // Same path, twice the length: the file grows from 8864 to 17684 bytes. A cache that looked at
  // the name alone would return the old sound.
  WriteBytes(path, ToneWav(44100, 1, 500, 0.2));
  const auto second = audio::LoadSound(path, 48000, cache, lock);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  // WAV has no codec padding, so the tolerance is just 0.001 s, or 48 frames.
  EXPECT_NEAR(static_cast<double>(second->Frames()) / 48000, 0.2, 0.001);
}

TEST_F(AudioEngineTest, GbkPathOverload) {
  ASSERT_TRUE(audio::Init(audio::kSilentDevice, 44100, nullptr));
  std::wstring wide = Path(L"音效.wav");
  // With -1 as the length, the returned size counts the terminating zero. The string is therefore
  // made one shorter, and the second call writes its zero onto the string's own terminator.
  const int size = WideCharToMultiByte(936, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string gbk(static_cast<size_t>(size - 1), '\0');
  WideCharToMultiByte(936, 0, wide.c_str(), -1, gbk.data(), size, nullptr, nullptr);
  EXPECT_NE(audio::StreamCreateFile(gbk), 0u);
}

TEST_F(AudioEngineTest, DevicesAreNumberedFromOneInAStableOrder) {
  std::vector<std::wstring> names;
  std::wstring name;
  for (int d = 1; d <= 128; ++d) {
    if (audio::GetDeviceInfo(d, &name)) {
      // If device 2 failed and device 3 answered, one name would be stored where two are expected,
      // and the test would stop here.
      ASSERT_EQ(static_cast<int>(names.size()), d - 1) << "numbers run without gaps";
      names.push_back(name);
    }
  }
  ASSERT_GE(names.size(), 1u);
  for (const auto& n : names) EXPECT_FALSE(n.empty());
  EXPECT_FALSE(audio::GetDeviceInfo(0, &name));
  EXPECT_FALSE(audio::GetDeviceInfo(static_cast<int>(names.size()) + 1, &name));
  EXPECT_FALSE(audio::GetDeviceInfo(129, nullptr));
  EXPECT_TRUE(audio::GetDeviceInfo(1, nullptr));

  const auto endpoints = audio::ListRenderEndpoints();
  ASSERT_EQ(endpoints.size(), names.size());
  for (size_t i = 0; i < endpoints.size(); ++i) {
    EXPECT_EQ(endpoints[i].name, names[i]);
    if (i > 0) {
      // Strictly rising ids show that the numbering follows the ids and that no endpoint is listed
      // twice.
      EXPECT_LT(endpoints[i - 1].id, endpoints[i].id);
    }
  }
  const auto again = audio::ListRenderEndpoints();
  ASSERT_EQ(again.size(), endpoints.size());
  for (size_t i = 0; i < again.size(); ++i) EXPECT_EQ(again[i].id, endpoints[i].id);

  // There is no Free between these calls: Init on an open engine has to replace it.
  for (int d = 1; d <= static_cast<int>(names.size()); ++d) EXPECT_TRUE(audio::Init(d, 44100, nullptr)) << d;
  EXPECT_FALSE(audio::Init(static_cast<int>(names.size()) + 1, 44100, nullptr));
}

// Atomic because the hook writes these while the test thread polls them.
struct FirstFrames {
  std::atomic<uint32_t> handle{0};
  std::atomic<int64_t> qpc{0};
  std::atomic<int> count{0};
};

void RecordFirstFrame(uint32_t handle, int64_t qpc, double /*queuedAheadMs*/, void* context) {
  auto* seen = static_cast<FirstFrames*>(context);
  seen->handle.store(handle);
  seen->qpc.store(qpc);
  // Raised last, so a test that sees the new count also sees the handle and time stored before it.
  seen->count.fetch_add(1);
}

bool WaitForCount(const FirstFrames& seen, int count) {
  // Polls for at most about 5 seconds (500 * 10 ms), so a device that never plays fails the test
  // instead of hanging it.
  for (int i = 0; i < 500 && seen.count.load() < count; ++i) Sleep(10);
  return seen.count.load() >= count;
}

TEST_F(AudioEngineTest, PlayedSoundReachesTheDevice) {
  ASSERT_TRUE(audio::Init(audio::kDefaultDevice, 44100, nullptr));
  FirstFrames seen;
  audio::SetFirstFrameHook(&RecordFirstFrame, &seen);
  const uint32_t handle = audio::StreamCreateFile(Path(L"tone.mp3"));
  ASSERT_NE(handle, 0u);
  Sleep(50);
  EXPECT_EQ(seen.count.load(), 0) << "a created stream stays silent until played";
  LARGE_INTEGER before;
  // Taken before the play call, so the time reported for the first frame can't be earlier.
  QueryPerformanceCounter(&before);
  ASSERT_TRUE(audio::ChannelPlay(handle, true));
  ASSERT_TRUE(WaitForCount(seen, 1));
  EXPECT_EQ(seen.handle.load(), handle);
  EXPECT_GE(seen.qpc.load(), before.QuadPart);
  // A restart plays the first frame again; a device change silences everything and voids the handle.
  ASSERT_TRUE(audio::ChannelPlay(handle, true));
  EXPECT_TRUE(WaitForCount(seen, 2));
  ASSERT_TRUE(audio::Init(1, 44100, nullptr));
  EXPECT_FALSE(audio::ChannelPlay(handle, true));
  const uint32_t next = audio::StreamCreateFile(Path(L"wav-named.mp3"));
  ASSERT_NE(next, 0u);
  EXPECT_TRUE(audio::ChannelPlay(next, true));
  EXPECT_TRUE(WaitForCount(seen, 3));
  EXPECT_TRUE(audio::ChannelStop(next));
  EXPECT_TRUE(audio::StreamFree(next));
}

// Samples run 1000, 2000, 3000 and so on, so each value tells its position. Keep frames * channels
// at 32 or below: the 33rd sample would be 33000, too large for 16 bits.
audio::PcmSound Ramp(uint16_t channels, size_t frames) {
  audio::PcmSound s;
  s.rate = 48000;
  s.channels = channels;
  for (size_t i = 0; i < frames * channels; ++i) s.samples.push_back(static_cast<int16_t>(1000 * (i + 1)));
  return s;
}

TEST(AudioMixing, VolumeScalesEveryRenderedSample) {
  const audio::PcmSound stereo = Ramp(2, 8);
  std::vector<float> out(4 * 2, 0.25f);  // mixing adds to what is there
  // Starts at frame 2, which is sample 4 in stereo. The first output is 0.25 + 0.5 * 5000 / 32768,
  // about 0.326.
  ASSERT_EQ(audio::MixSound(stereo, 2, 0.5f, 0.5f, out.data(), 4, 2), 4u);
  for (size_t i = 0; i < out.size(); ++i)
    EXPECT_FLOAT_EQ(out[i], 0.25f + 0.5f * stereo.samples[4 + i] / 32768.0f);

  // Mono reaches both front channels of a 5.1 device and nothing else; the sound ends after its last frame.
  const audio::PcmSound mono = Ramp(1, 3);
  std::vector<float> surround(4 * 6, 0.0f);
  ASSERT_EQ(audio::MixSound(mono, 0, 1.0f, 1.0f, surround.data(), 4, 6), 3u);
  for (size_t f = 0; f < 3; ++f) {
    EXPECT_FLOAT_EQ(surround[f * 6], mono.samples[f] / 32768.0f);
    EXPECT_FLOAT_EQ(surround[f * 6 + 1], mono.samples[f] / 32768.0f);
    for (int ch = 2; ch < 6; ++ch) EXPECT_EQ(surround[f * 6 + ch], 0.0f);
  }
  EXPECT_EQ(surround[3 * 6], 0.0f);
  // Starting right behind the last frame mixes nothing and returns 0.
  EXPECT_EQ(audio::MixSound(mono, 3, 1.0f, 1.0f, surround.data(), 4, 6), 0u);

  // A volume change ramps across the buffer instead of jumping.
  std::vector<float> ramp(4, 0.0f);
  // The gain falls from 1 to 0 over four frames, so frame 2 gets 1 - 2/4 = 0.5; the end volume
  // itself is not reached within this buffer.
  audio::MixSound(Ramp(1, 4), 0, 1.0f, 0.0f, ramp.data(), 4, 1);
  EXPECT_FLOAT_EQ(ramp[0], 1000 / 32768.0f);
  EXPECT_FLOAT_EQ(ramp[2], 0.5f * 3000 / 32768.0f);
}

TEST(AudioMixing, RenderFollowsPlayStopRestartAndVolume) {
  auto sound = std::make_shared<audio::PcmSound>(Ramp(1, 10));
  auto voice = std::make_shared<audio::Voice>(7, sound);
  const audio::VoiceList voices = {voice};
  std::vector<float> out(4 * 2);
  audio::StartedVoices started;
  EXPECT_FALSE(audio::RenderVoices(voices, out.data(), 4, 2, &started)) << "not playing yet";

  // Set before the first play, so the sound starts at half volume with no ramp: frames 0 and 3 are
  // both scaled by exactly 0.5.
  voice->volume.store(0.5f);
  audio::RequestPlay(*voice, true);
  EXPECT_TRUE(audio::RenderVoices(voices, out.data(), 4, 2, &started));
  ASSERT_EQ(started.count, 1);
  EXPECT_EQ(started.handles[0], 7u);
  EXPECT_FLOAT_EQ(out[0], 0.5f * 1000 / 32768.0f);
  EXPECT_FLOAT_EQ(out[7], 0.5f * 4000 / 32768.0f);

  started = {};
  // `out` still holds the last buffer. Unlike MixSound, RenderVoices must overwrite it, or frame
  // 4's 5000 would be added to the old 1000.
  EXPECT_TRUE(audio::RenderVoices(voices, out.data(), 4, 2, &started));
  EXPECT_EQ(started.count, 0) << "a sound that goes on is not started again";
  EXPECT_FLOAT_EQ(out[0], 0.5f * 5000 / 32768.0f);

  voice->playing.store(false);
  EXPECT_FALSE(audio::RenderVoices(voices, out.data(), 4, 2, &started));
  // With nothing playing the buffer is still cleared, so old samples are not heard again.
  EXPECT_EQ(out[0], 0.0f);

  audio::RequestPlay(*voice, true);
  EXPECT_TRUE(audio::RenderVoices(voices, out.data(), 4, 2, &started));
  EXPECT_EQ(started.count, 1);
  EXPECT_FLOAT_EQ(out[0], 0.5f * 1000 / 32768.0f) << "restart goes back to the first frame";
}

}  // namespace
