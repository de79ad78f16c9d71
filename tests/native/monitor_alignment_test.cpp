// A monitor at another rate than the main output's lines its start up with the main output's first frame
// as a monitor at the same rate does: the silence before the sound, or the part of the sound left out, is
// counted at the monitor's rate, and what is left out of the sound at the sound's own rate.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "audio/monitor_mix.h"

namespace audio {
namespace {

constexpr int64_t kTicksPerSecond = 48000;
constexpr size_t kFrames = 480;

// A mono ramp: frame n holds n + 1, so a mixed sample tells where in the sound it is (converted, between
// two frames).
std::shared_ptr<DecodedSound> Ramp(uint32_t rate, size_t frames) {
  PcmSound pcm;
  pcm.rate = rate;
  pcm.channels = 1;
  for (size_t i = 0; i < frames; ++i) pcm.samples.push_back(static_cast<int16_t>(1 + i));
  return DecodedSound::FromPcm(pcm);
}

TEST(MonitorAlignment, AStartOnAMonitorAtAnotherRateIsLinedUpWithTheMainOutput) {
  struct Case {
    uint32_t soundRate, monitorRate;
    int64_t mainHeardAfter;  // ticks after this buffer's first frame leaves the monitor's device
  };
  const Case cases[] = {
      {48000, 44100, 100}, {48000, 44100, -200}, {48000, 44100, 0},
      {44100, 48000, 100}, {44100, 48000, -200}, {44100, 48000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.soundRate << " Hz on a " << c.monitorRate
                                    << " Hz monitor, main heard " << c.mainHeardAfter << " ticks after");
    auto sound = Ramp(c.soundRate, 20000);
    auto main = std::make_shared<Voice>(7, sound);
    auto monitor = std::make_shared<MonitorVoice>(7, sound, c.monitorRate, main);
    ASSERT_TRUE(monitor->converting);
    VoiceList list{monitor};
    RequestPlay(*main, true);
    RequestPlay(*monitor, true);
    const int64_t heardAt = 10000;
    main->firstHeardAt.store(heardAt + c.mainHeardAfter);
    std::vector<float> out(kFrames * 2);
    StartedVoices started;
    double shiftMs[StartedVoices::kCapacity] = {};
    ASSERT_TRUE(RenderMonitorVoices(list, c.monitorRate, out.data(), kFrames, 2, &started, 5000, heardAt,
                                    kTicksPerSecond, shiftMs));
    ASSERT_EQ(started.count, 1);
    const double mainAfterSeconds = static_cast<double>(c.mainHeardAfter) / kTicksPerSecond;
    // Reported: the sound's first frame leaves the monitor when the main output's does, to a frame.
    EXPECT_NEAR(shiftMs[0], 1000.0 * mainAfterSeconds, 1000.0 / c.monitorRate + 1e-9);

    // Silence up to the main output's first frame, counted in the monitor's frames.
    const size_t silent = c.mainHeardAfter > 0 ? static_cast<size_t>(mainAfterSeconds * c.monitorRate) : 0;
    for (size_t i = 0; i + 1 < silent; ++i) ASSERT_EQ(out[2 * i], 0.0f) << "frame " << i;
    EXPECT_NE(out[2 * (silent + 1)], 0.0f) << "the sound starts after the silence";

    // Past the start, every monitor frame plays the part of the sound the main output plays at that moment.
    for (size_t k = silent + 40; k < kFrames; k += 20) {
      const double soundFrame = (static_cast<double>(k) / c.monitorRate - mainAfterSeconds) * c.soundRate;
      EXPECT_NEAR(out[2 * k] * 32768.0, 1.0 + soundFrame, 1.5) << "monitor frame " << k;
    }
  }
}

}  // namespace
}  // namespace audio
