// Rates in no simple ratio with the device's (44101 -> 48000 would need 48000 exact filter phases) are
// converted with a filter blended between the two nearest of a few hundred phases. The blend is what keeps
// them as exact as the common ratios: taking the nearer phase alone shifts each output frame by up to
// 1/256 of an input frame, an error of several times the converter's own at a few kHz.
#include <gtest/gtest.h>

#include <cmath>

#include "audio/resampler.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(RateConverterPrecision, OddRatiosFollowTheIdealToneSampleBySample) {
  struct Case {
    uint32_t from, to;
    double hz;
  };
  const Case cases[] = {
      {44101, 48000, 4000}, {22255, 48000, 4000}, {11127, 44100, 1500},
      {96001, 48000, 4000}, {44100, 48000, 4000},  // a common ratio, exact phases: the same precision
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << ", " << c.hz << " Hz");
    audio::PcmSound in;
    in.rate = c.from;
    in.channels = 1;
    for (uint32_t i = 0; i < c.from / 2; ++i)
      in.samples.push_back(
          static_cast<int16_t>(std::lround(0.5 * 32767 * std::sin(2 * kPi * c.hz * i / c.from))));
    audio::PcmSound out;
    ASSERT_TRUE(audio::Resample(in, c.to, &out));
    // The middle half, away from the fades at the edges, against the same tone at the new rate.
    double squares = 0;
    size_t count = 0;
    for (size_t i = out.Frames() / 4; i < 3 * out.Frames() / 4; ++i, ++count) {
      const double error = out.samples[i] / 32767.0 - 0.5 * std::sin(2 * kPi * c.hz * i / c.to);
      squares += error * error;
    }
    // The converter's own error is below 1e-4 of full scale here; without the blend 2e-4 to 7e-4.
    EXPECT_LT(std::sqrt(squares / count), 1.2e-4);
  }
}

}  // namespace
