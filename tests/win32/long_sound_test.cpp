// Long files: a stream starts from its first decoded frames while the rest decodes behind it, a file longer
// than a sound is kept whole plays to its end at every device rate through a window of bounded memory, and a
// file the prefetch is decoding is not decoded a second time.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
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

// The decoder seam's long sound: frame n of it holds the low 15 bits of n, at the rate of the device under
// test (so no conversion stands between it and the frames played), decoded as fast as memory copies.
constexpr uint64_t kSeamSeconds = 40 * 60;
std::atomic<uint32_t> gSeamRate{48000};

int16_t CounterSample(uint64_t frame) { return static_cast<int16_t>(frame & 0x7FFF); }

bool FortyMinuteCounter(const std::wstring&, audio::PcmSink& sink) {
  const uint32_t rate = gSeamRate.load();
  if (!sink.Begin(rate, 1)) return false;
  const uint64_t total = uint64_t{rate} * kSeamSeconds;
  std::vector<int16_t> piece(8192);
  for (uint64_t at = 0; at < total;) {
    const auto n = static_cast<size_t>(std::min<uint64_t>(piece.size(), total - at));
    for (size_t i = 0; i < n; ++i) piece[i] = CounterSample(at + i);
    if (!sink.Add(piece.data(), n)) return true;
    at += n;
  }
  sink.End();
  return true;
}

// Waits until no decoder thread runs: one that outlived its sound's last holder would still use the cache
// and lock it was given, which a test keeps on its stack.
bool DecodesEnded() {
  for (int i = 0; i < 2000 && audio::RunningDecodeThreads() > 0; ++i) Sleep(5);
  return audio::RunningDecodeThreads() == 0;
}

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
  void TearDown() override {
    audio::SetDecoderForTesting(nullptr);
    audio::Free();
  }

  static std::wstring LongWav() { return dir_ + L"ten-minutes-8k.wav"; }
  // The loads' cache and its lock, emptied for every test; they live as long as the process, since a
  // decoder thread uses them until it ends.
  static audio::SoundCache& Cache() {
    static auto* cache = new audio::SoundCache;
    return *cache;
  }
  static std::mutex& Lock() {
    static auto* lock = new std::mutex;
    return *lock;
  }
  void SetUp() override {
    std::lock_guard<std::mutex> guard(Lock());
    Cache().Clear();
  }
  static std::wstring dir_;
};

std::wstring LongSoundTest::dir_;

TEST_F(LongSoundTest, PlaysFromTheFirstFramesWhileTheRestDecodes) {
  audio::SoundCache& cache = Cache();
  std::mutex& lock = Lock();
  auto sound = audio::StartSound(LongWav(), 192000, cache, lock);
  ASSERT_NE(sound, nullptr);
  EXPECT_GT(sound->Frames(), 0u);
  EXPECT_FALSE(sound->Complete()) << "the caller waited for the whole file";

  // A voice rendered meanwhile plays the frames in order, waiting where the decoder has not yet been.
  auto voice = std::make_shared<audio::Voice>(1, sound);
  audio::VoiceList voices = {voice};
  audio::RequestPlay(*voice, true);
  struct Buffer {
    uint64_t from;
    size_t count;
    std::vector<float> samples;
  };
  std::vector<Buffer> buffers;
  for (int i = 0; i < 200; ++i) {
    Buffer b{voice->position, 0, std::vector<float>(4800)};
    audio::RenderVoices(voices, b.samples.data(), b.samples.size(), 1, nullptr);
    b.count = static_cast<size_t>(voice->position - b.from);
    buffers.push_back(std::move(b));
  }
  sound->WaitUntilComplete();
  // Too long to keep whole at the device's rate: played through a window, and not kept in the cache.
  EXPECT_TRUE(sound->Windowed());
  EXPECT_EQ(cache.Count(), 0u);
  const audio::PcmSound whole = sound->ToPcm();
  ASSERT_GE(whole.Frames(), voice->position) << "the kept start holds what was played";
  EXPECT_GT(voice->position, 0u);
  for (const Buffer& b : buffers) {
    for (size_t i = 0; i < b.samples.size(); ++i) {
      const float expected = i < b.count ? whole.samples[b.from + i] : 0.0f;
      ASSERT_FLOAT_EQ(b.samples[i] * 32768.0f, expected) << "frame " << b.from + i;
    }
  }
  voices.clear();
  voice.reset();
  sound.reset();
  EXPECT_TRUE(DecodesEnded()) << "the decoder of a sound nobody holds ends";
}

// The WAVE header tells the file's length: at 192 kHz ten minutes are far more than a sound kept whole, so
// the sound plays through its window from the first frame, and its decode never holds more than the kept
// start and the window ahead of its reader (it held up to the whole-sound size before it found out).
TEST_F(LongSoundTest, AFileKnownToBeLongPlaysThroughItsWindowFromItsFirstFrame) {
  constexpr uint32_t kRate = 192000;
  auto sound = audio::StartSound(LongWav(), kRate, Cache(), Lock());
  ASSERT_NE(sound, nullptr);
  EXPECT_TRUE(sound->Windowed()) << "the sound's first frames came before it was known to be long";
  const uint64_t block = audio::DecodedSound::kBlockFrames;
  const uint64_t most =
      (uint64_t{kRate} * (audio::DecodedSound::kKeptStartSeconds + audio::DecodedSound::kAheadSeconds) +
       block - 1) /
          block +
      3;
  size_t highest = 0;
  for (int i = 0; i < 60; ++i) {
    highest = std::max(highest, sound->BlocksHeld());
    Sleep(10);
  }
  EXPECT_LE(highest, most) << "the decode ran ahead of the window";
  sound.reset();
  EXPECT_TRUE(DecodesEnded());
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

// Forty minutes from the decoder seam, played by a voice rendered as fast as it goes: every frame arrives
// in order to the very end, far past the ten minutes a sound is kept whole, while the memory the sound holds
// stays bounded; a restart past that mark plays from the first frame again, through the kept start and on.
TEST_F(LongSoundTest, FortyMinutesPlayToTheEndWithBoundedMemory) {
  audio::SetDecoderForTesting(&FortyMinuteCounter);
  for (const uint32_t rate : {48000u, 192000u}) {
    SCOPED_TRACE(testing::Message() << rate << " Hz");
    gSeamRate.store(rate);
    audio::SoundCache& cache = Cache();
    std::mutex& lock = Lock();
    auto sound = audio::StartSound(LongWav(), rate, cache, lock);
    ASSERT_NE(sound, nullptr);
    auto voice = std::make_shared<audio::Voice>(1, sound);
    audio::VoiceList voices = {voice};
    audio::RequestPlay(*voice, true);

    const uint64_t total = uint64_t{rate} * kSeamSeconds;
    const uint64_t wholeLimit = audio::MaxFramesAt(rate);
    const uint64_t blockBytes = audio::DecodedSound::kBlockFrames * sizeof(int16_t);
    // Held at most: what a sound kept whole may hold; once well past it, the kept start and the window.
    const uint64_t mostBytes = wholeLimit * sizeof(int16_t) + 2 * blockBytes;
    const uint64_t windowSeconds = audio::DecodedSound::kKeptStartSeconds +
                                   audio::DecodedSound::kAheadSeconds + audio::DecodedSound::kBehindSeconds;
    const uint64_t windowBytes =
        (uint64_t{rate} * windowSeconds / audio::DecodedSound::kBlockFrames + 4) * blockBytes;
    const uint64_t restartAt = wholeLimit + uint64_t{rate} * 60;
    bool restarted = false, restartPending = false;
    uint64_t expected = 0;  // the frame the next one played must be
    uint64_t largestBytes = 0, largestPastTheMark = 0;
    std::vector<float> out(rate / 2);
    while (expected < total) {
      const uint64_t from = restartPending ? 0 : voice->position;
      restartPending = false;
      audio::RenderVoices(voices, out.data(), out.size(), 1, nullptr);
      const uint64_t got = voice->position - from;
      for (uint64_t i = 0; i < got; ++i) {
        const float want = CounterSample(expected + i);
        if (out[i] * 32768.0f != want) {
          FAIL() << "frame " << expected + i << " holds " << out[i] * 32768.0f << ", not " << want;
        }
      }
      expected += got;
      const uint64_t bytes = sound->Bytes();
      largestBytes = std::max(largestBytes, bytes);
      if (expected > wholeLimit + uint64_t{rate} * windowSeconds)
        largestPastTheMark = std::max(largestPastTheMark, bytes);
      ASSERT_LE(bytes, mostBytes) << "at frame " << expected;
      if (!restarted && expected >= restartAt) {
        restarted = restartPending = true;
        audio::RequestPlay(*voice, true);
        expected = 0;
        continue;
      }
      if (got == 0) {
        if (sound->Complete() && voice->position >= sound->Frames()) break;
        // Frames published but not yet readable: the decoder is rewinding behind the kept start.
        if (sound->WaitForFrames(voice->position + 1) > voice->position) Sleep(1);
      }
    }
    EXPECT_TRUE(restarted);
    EXPECT_EQ(expected, total) << "the sound ended early";
    EXPECT_EQ(voice->position, total);
    EXPECT_LE(largestPastTheMark, windowBytes) << "past the mark only the kept start and the window are held";
    EXPECT_EQ(cache.Count(), 0u);
    std::printf("[   INFO   ] %u Hz: most held %.1f MB, past the kept-whole mark %.1f MB\n", rate,
                static_cast<double>(largestBytes) / (1 << 20),
                static_cast<double>(largestPastTheMark) / (1 << 20));
    // Once nobody holds the sound, its decoder, waiting for a restart, ends.
    voices.clear();
    voice.reset();
    sound.reset();
    ASSERT_TRUE(DecodesEnded());
  }
}

// A restart after the window has moved on decodes the file again behind the kept start, through the same
// converter (8 kHz to 96 kHz): the frames after the kept start are those the first pass played.
TEST_F(LongSoundTest, RestartPastTheKeptStartPlaysTheSameFrames) {
  constexpr uint32_t kRate = 96000;
  auto sound = audio::StartSound(LongWav(), kRate, Cache(), Lock());
  ASSERT_NE(sound, nullptr);
  auto voice = std::make_shared<audio::Voice>(1, sound);
  audio::VoiceList voices = {voice};
  audio::RequestPlay(*voice, true);
  sound->WaitUntilComplete();
  ASSERT_TRUE(sound->Windowed());
  const uint64_t kept = sound->KeptStartFrames();
  const uint64_t span = uint64_t{kRate} * 2;
  std::vector<float> out(4800);
  // Plays up to `until`, keeping what the frames [kept, kept + span) sounded like.
  auto playTo = [&](uint64_t until, std::vector<float>* heard) {
    const ULONGLONG deadline = GetTickCount64() + 60000;
    while (voice->position < until && GetTickCount64() < deadline) {
      const uint64_t from = voice->position;
      audio::RenderVoices(voices, out.data(), out.size(), 1, nullptr);
      for (uint64_t f = std::max(from, kept); f < std::min(voice->position, kept + span); ++f)
        heard->push_back(out[static_cast<size_t>(f - from)]);
      if (voice->position == from && sound->WaitForFrames(from + 1) > from) Sleep(1);
    }
    return voice->position >= until;
  };
  std::vector<float> first, again;
  ASSERT_TRUE(playTo(kept + span + uint64_t{kRate} * (audio::DecodedSound::kBehindSeconds + 10), &first));
  ASSERT_EQ(first.size(), span);
  audio::RequestPlay(*voice, true);
  audio::RenderVoices(voices, out.data(), out.size(), 1, nullptr);
  ASSERT_EQ(voice->position, out.size()) << "the restart plays the kept start at once";
  ASSERT_TRUE(playTo(kept + span, &again)) << "the frames after the kept start never came back";
  EXPECT_TRUE(first == again) << "the second pass differs from the first";
  voices.clear();
  voice.reset();
  sound.reset();
  EXPECT_TRUE(DecodesEnded());
}

// The engine frees a long stream's decoder at once, though it waits on its window with nobody playing.
TEST_F(LongSoundTest, FreeEndsALongStreamsDecoder) {
  audio::SetDecoderForTesting(&FortyMinuteCounter);
  gSeamRate.store(48000);
  ASSERT_TRUE(audio::Init(audio::kSilentDevice, 48000, nullptr));
  const uint32_t stream = audio::StreamCreateFile(LongWav());
  ASSERT_NE(stream, 0u);
  EXPECT_TRUE(audio::ChannelPlay(stream, true));
  for (int i = 0; i < 1000 && audio::RunningDecodeThreads() == 0; ++i) Sleep(5);
  audio::Free();
  EXPECT_EQ(audio::RunningDecodeThreads(), 0);
}

}  // namespace
