// The monitor output's mixing: a start lined up with the paired voice of the main output (after silence,
// or a few frames into the sound), a start that plays alone once the main output is late, and a sound kept
// at the main device's rate converted as it plays on a monitor device at another rate.
#include "audio/monitor_mix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace audio {
namespace {

constexpr int64_t kTicksPerSecond = 48000;  // one tick a frame at 48 kHz: offsets read as frames
constexpr size_t kFrames = 480;

// A mono ramp 1, 2, 3, ... so a mixed sample tells which frame of the sound it is.
std::shared_ptr<DecodedSound> Ramp(uint32_t rate, size_t frames) {
  PcmSound pcm;
  pcm.rate = rate;
  pcm.channels = 1;
  for (size_t i = 0; i < frames; ++i) pcm.samples.push_back(static_cast<int16_t>(1 + i % 30000));
  return DecodedSound::FromPcm(pcm);
}

std::shared_ptr<DecodedSound> Sine(uint32_t rate, double hz, double seconds) {
  PcmSound pcm;
  pcm.rate = rate;
  pcm.channels = 1;
  const size_t frames = static_cast<size_t>(rate * seconds);
  for (size_t i = 0; i < frames; ++i)
    pcm.samples.push_back(
        static_cast<int16_t>(12000 * std::sin(2 * M_PI * hz * static_cast<double>(i) / rate)));
  return DecodedSound::FromPcm(pcm);
}

struct Pair {
  std::shared_ptr<Voice> main;
  std::shared_ptr<MonitorVoice> monitor;
  VoiceList list;
};

Pair Paired(std::shared_ptr<DecodedSound> sound, uint32_t outRate) {
  Pair pair;
  pair.main = std::make_shared<Voice>(7, sound);
  pair.monitor = std::make_shared<MonitorVoice>(7, sound, outRate, pair.main);
  pair.list.push_back(pair.monitor);
  RequestPlay(*pair.main, true);
  RequestPlay(*pair.monitor, true);
  return pair;
}

// The sound's frame number at each output frame (0: silence), from a mono ramp mixed into stereo.
std::vector<int> FrameNumbers(const std::vector<float>& out) {
  std::vector<int> numbers;
  for (size_t i = 0; i < out.size(); i += 2)
    numbers.push_back(static_cast<int>(std::lround(out[i] * 32768.0f)));
  return numbers;
}

TEST(MonitorMix, AStartIsLinedUpWithTheMainOutputsFirstFrame) {
  struct Case {
    const char* what;
    int64_t mainHeardAfter;  // frames after this buffer's first frame leaves the device
    int firstNumber;         // the sound's frame number at output frame 0 (0: silence there)
    size_t leadFrames;       // output frames of silence before the sound
  };
  const Case cases[] = {
      {"the main output has more queued: silence first", 100, 0, 100},
      {"the main output has less queued: a few frames in", -40, 41, 0},
      {"queued alike", 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Pair pair = Paired(Ramp(48000, 48000), 48000);
    const int64_t heardAt = 10000;
    pair.main->firstHeardAt.store(heardAt + c.mainHeardAfter);
    std::vector<float> out(kFrames * 2);
    StartedVoices started;
    ASSERT_TRUE(RenderMonitorVoices(pair.list, 48000, out.data(), kFrames, 2, &started, 5000, heardAt,
                                    kTicksPerSecond));
    const std::vector<int> numbers = FrameNumbers(out);
    for (size_t i = 0; i < c.leadFrames; ++i) ASSERT_EQ(numbers[i], 0) << i;
    EXPECT_EQ(numbers[c.leadFrames], c.leadFrames > 0 ? 1 : c.firstNumber);
    EXPECT_EQ(numbers[kFrames - 1], numbers[c.leadFrames] + static_cast<int>(kFrames - 1 - c.leadFrames));
    EXPECT_EQ(started.count, 1);
  }
}

TEST(MonitorMix, WaitsForTheMainOutputOnlyUntilItsDeadline) {
  Pair pair = Paired(Ramp(48000, 48000), 48000);
  std::vector<float> out(kFrames * 2);
  const int64_t now = 1000;
  // The main output has not written the sound yet: nothing plays, and it still counts as sounding.
  EXPECT_FALSE(RenderMonitorVoices(pair.list, 48000, out.data(), kFrames, 2, nullptr, now, now + 960,
                                   kTicksPerSecond));
  EXPECT_TRUE(AnyMonitorVoiceSounding(pair.list));
  // A main output that does not come (lost, hanging) is not waited for past the deadline.
  const int64_t late = now + kAlignWaitMs * kTicksPerSecond / 1000 + 1;
  ASSERT_TRUE(RenderMonitorVoices(pair.list, 48000, out.data(), kFrames, 2, nullptr, late, late + 960,
                                  kTicksPerSecond));
  EXPECT_EQ(FrameNumbers(out)[0], 1);
}

TEST(MonitorMix, AStoppedVoiceIsSilent) {
  Pair pair = Paired(Ramp(48000, 48000), 48000);
  pair.main->firstHeardAt.store(1);
  pair.monitor->playing.store(false);
  std::vector<float> out(kFrames * 2, 1.0f);
  EXPECT_FALSE(RenderMonitorVoices(pair.list, 48000, out.data(), kFrames, 2, nullptr, 0, 1, kTicksPerSecond));
  for (float sample : out) ASSERT_EQ(sample, 0.0f);
  EXPECT_FALSE(AnyMonitorVoiceSounding(pair.list));
}

// A 44.1 kHz sound on a 48 kHz monitor: as long and at the same pitch, converted buffer by buffer.
TEST(MonitorMix, ASoundAtTheMainRateIsConvertedToTheMonitorsRate) {
  Pair pair = Paired(Sine(44100, 1000, 0.5), 48000);
  EXPECT_TRUE(pair.monitor->converting);
  pair.main->firstHeardAt.store(1);
  std::vector<float> whole;
  std::vector<float> out(kFrames * 2);
  for (int buffer = 0; buffer < 100 && AnyMonitorVoiceSounding(pair.list); ++buffer) {
    RenderMonitorVoices(pair.list, 48000, out.data(), kFrames, 2, nullptr, 0, 1, kTicksPerSecond);
    whole.insert(whole.end(), out.begin(), out.end());
  }
  EXPECT_FALSE(AnyMonitorVoiceSounding(pair.list));
  size_t last = 0, crossings = 0;
  for (size_t i = 2; i < whole.size(); i += 2) {
    if (whole[i] != 0.0f) last = i / 2;
    if (whole[i - 2] < 0.0f && whole[i] >= 0.0f) ++crossings;
  }
  EXPECT_NEAR(static_cast<double>(last), 24000.0, 48.0);    // 0.5 s at 48 kHz
  EXPECT_NEAR(static_cast<double>(crossings), 500.0, 2.0);  // 1000 Hz for 0.5 s
}

// A sound too long to keep whole is played through a window that follows the leading reader. A monitor
// whose device stalled for a while (the main output played on) goes on from the window's start, reading
// only frames still held, instead of waiting for frames that are gone; at the same rate it plays the
// sound's own frames in order, converted it is heard again.
TEST(MonitorMix, AMonitorThatFellBehindALongSoundPlaysOnFromTheWindow) {
  const size_t block = DecodedSound::kBlockFrames;
  for (const uint32_t outRate : {8000u, 11025u}) {
    SCOPED_TRACE(outRate);
    constexpr uint32_t kRate = 8000;
    auto sound = std::make_shared<DecodedSound>(kRate, block);
    sound->SetChannels(1);
    uint64_t next = 0;
    std::vector<int16_t> piece(4000);
    auto fill = [&] {
      for (;;) {
        for (size_t i = 0; i < piece.size(); ++i) piece[i] = static_cast<int16_t>(1 + (next + i) % 30000);
        const size_t taken = sound->Append(piece.data(), piece.size());
        next += taken;
        if (taken < piece.size()) return;
      }
    };
    fill();
    ASSERT_TRUE(sound->Windowed());
    Pair pair = Paired(sound, outRate);
    VoiceList mainList{pair.main};
    std::vector<float> mainOut(kFrames * 2), monitorOut(kFrames * 2);
    auto monitorAudible = [&] {
      return RenderMonitorVoices(pair.list, outRate, monitorOut.data(), kFrames, 2, nullptr, 0, 0,
                                 kTicksPerSecond);
    };
    // Both play past the start the sound keeps for good, the main output a little ahead.
    auto monitorSource = [&] {
      return pair.monitor->converting ? pair.monitor->fed : pair.monitor->position;
    };
    const uint64_t kept = sound->KeptStartFrames();
    while (monitorSource() < kept + block) {
      while (pair.main->position <= monitorSource() + kFrames) {
        ASSERT_TRUE(RenderVoices(mainList, mainOut.data(), kFrames, 2, nullptr, 0));
        fill();
      }
      ASSERT_TRUE(monitorAudible()) << monitorSource();
    }
    // The monitor stalls while the main output plays 40 blocks on.
    const uint64_t stalledAt = monitorSource();
    while (pair.main->position < stalledAt + 40 * block) {
      ASSERT_TRUE(RenderVoices(mainList, mainOut.data(), kFrames, 2, nullptr, 0)) << pair.main->position;
      fill();
    }
    const size_t mostBlocks = sound->BlocksHeld();
    // Back again: heard within a few buffers, and on the same rate from the window on, frame after frame.
    bool heard = false;
    for (int i = 0; i < 8 && !heard; ++i) heard = monitorAudible();
    ASSERT_TRUE(heard) << "the monitor waited for frames that were let go";
    for (int i = 0; i < 50; ++i) {
      ASSERT_TRUE(RenderVoices(mainList, mainOut.data(), kFrames, 2, nullptr, 0));
      ASSERT_TRUE(monitorAudible());
      fill();
      ASSERT_LE(sound->BlocksHeld(), mostBlocks + 1);
      if (outRate != kRate) continue;
      const std::vector<int> numbers = FrameNumbers(monitorOut);
      for (size_t f = 1; f < numbers.size(); ++f)
        ASSERT_EQ(numbers[f], numbers[f - 1] % 30000 + 1) << "buffer " << i << ", frame " << f;
    }
  }
}

}  // namespace
}  // namespace audio
