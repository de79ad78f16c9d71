// The loudness measurement against the cases of EBU Tech 3341 that can be made on the spot (1 kHz sines
// at set levels, in stretches that the gates must leave out or keep), and its true peak against the
// Tech 3341 true-peak sines; all within the tolerances there (+-0.1 LU; true peak +0.2/-0.4 dB).
#include "audio/loudness_meter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "audio/true_peak.h"
#include "audio/vector_units.h"

namespace audio {
namespace {

struct Stretch {
  double dbfs;  // the sine's peak level; -inf for silence
  double seconds;
};

// A sine of `hz` (at `phaseDegrees` at the first sample) in every channel, its level set per stretch;
// `fadeSeconds` brings it in and out, as a sound that does not start with a step (a step from silence
// overshoots between the samples, as it would at the converter).
std::vector<int16_t> Sine(uint32_t rate, int channels, double hz, const std::vector<Stretch>& stretches,
                          double phaseDegrees = 0, double fadeSeconds = 0) {
  std::vector<int16_t> samples;
  uint64_t n = 0;
  for (const Stretch& s : stretches) {
    const double amplitude = std::isinf(s.dbfs) ? 0.0 : 32768.0 * std::pow(10.0, s.dbfs / 20.0);
    const auto frames = static_cast<uint64_t>(std::llround(s.seconds * rate));
    for (uint64_t f = 0; f < frames; ++f, ++n) {
      const double fadeFrames = fadeSeconds * rate;
      const double edge = std::min<double>(static_cast<double>(f), static_cast<double>(frames - 1 - f));
      const double fade =
          edge < fadeFrames ? 0.5 - 0.5 * std::cos(std::numbers::pi * edge / fadeFrames) : 1.0;
      const double v = fade * amplitude *
                       std::sin(2 * std::numbers::pi * hz * static_cast<double>(n) / rate +
                                phaseDegrees * std::numbers::pi / 180);
      const auto sample = static_cast<int16_t>(std::clamp(std::lround(v), -32768L, 32767L));
      for (int c = 0; c < channels; ++c) samples.push_back(sample);
    }
  }
  return samples;
}

// Fed in pieces of uneven size, as a decoder hands them over.
Loudness Measure(const std::vector<int16_t>& samples, uint32_t rate, int channels, size_t piece = 1152) {
  LoudnessMeter meter;
  EXPECT_TRUE(meter.Begin(rate, channels));
  const size_t frames = samples.size() / static_cast<size_t>(channels);
  for (size_t at = 0, k = 0; at < frames; ++k) {
    const size_t n = std::min(frames - at, piece + (k % 3) * 301);
    meter.Add(samples.data() + at * static_cast<size_t>(channels), n);
    at += n;
  }
  return meter.Finish();
}

struct EbuCase {
  const char* id;  // the test's name
  const char* name;
  std::vector<Stretch> stretches;
  double expectedLufs;
};

class EbuLoudness : public ::testing::TestWithParam<std::tuple<EbuCase, int, uint32_t>> {};

TEST_P(EbuLoudness, MeasuresWithinATenthOfALoudnessUnit) {
  const auto& [c, channels, rate] = GetParam();
  const Loudness measured = Measure(Sine(rate, channels, 1000, c.stretches), rate, channels);
  EXPECT_NEAR(measured.integratedLufs, c.expectedLufs, 0.1)
      << c.name << ", " << channels << " channel(s) at " << rate;
}

const double kSilence = -std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Tech3341, EbuLoudness,
    ::testing::Combine(
        ::testing::Values(
            EbuCase{"Case1", "case 1: -23 dBFS", {{-23, 20}}, -23},
            EbuCase{"Case2", "case 2: -33 dBFS", {{-33, 20}}, -33},
            EbuCase{"Case3", "case 3: relative gate", {{-36, 10}, {-23, 60}, {-36, 10}}, -23},
            EbuCase{
                "Case4", "case 4: both gates", {{-72, 10}, {-36, 10}, {-23, 60}, {-36, 10}, {-72, 10}}, -23},
            EbuCase{"Case5", "case 5: levels averaged", {{-26, 20}, {-20, 20.1}, {-26, 20}}, -23},
            EbuCase{"SilenceAround", "silence around", {{kSilence, 5}, {-23, 20}, {kSilence, 5}}, -23}),
        ::testing::Values(2, 1), ::testing::Values(48000u, 44100u)),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).id) + (std::get<1>(info.param) == 2 ? "Stereo" : "Mono") +
             std::to_string(std::get<2>(info.param));
    });

TEST(LoudnessMeter, SilenceIsBelowTheAbsoluteGate) {
  const Loudness measured = Measure(Sine(48000, 2, 1000, {{kSilence, 3}}), 48000, 2);
  EXPECT_FALSE(measured.Audible());
  const Loudness quiet = Measure(Sine(48000, 2, 1000, {{-75, 3}}), 48000, 2);
  EXPECT_FALSE(quiet.Audible());
}

TEST(LoudnessMeter, ASoundShorterThanABlockIsOneBlockOverItsLength) {
  for (double seconds : {0.05, 0.25, 0.399}) {
    const Loudness measured = Measure(Sine(48000, 2, 1000, {{-23, seconds}}), 48000, 2, 256);
    EXPECT_NEAR(measured.integratedLufs, -23, 0.1) << seconds << " s";
  }
}

TEST(LoudnessMeter, AFormatChangeWithinAFileKeepsWhatCameBefore) {
  LoudnessMeter meter;
  const auto first = Sine(44100, 1, 1000, {{-23, 10}});
  const auto second = Sine(48000, 2, 1000, {{-23, 10}});
  ASSERT_TRUE(meter.Begin(44100, 1));
  meter.Add(first.data(), first.size());
  ASSERT_TRUE(meter.Begin(48000, 2));
  meter.Add(second.data(), second.size() / 2);
  EXPECT_NEAR(meter.Finish().integratedLufs, -23, 0.1);
  EXPECT_FALSE(meter.Begin(100, 2));
  EXPECT_FALSE(meter.Begin(48000, 3));
}

TEST(KWeighting, MatchesTheRecommendationsTableAt48kHz) {
  const KWeighting w = KWeightingFor(48000);
  EXPECT_NEAR(w.shelf.b0, 1.53512485958697, 1e-9);
  EXPECT_NEAR(w.shelf.b1, -2.69169618940638, 1e-9);
  EXPECT_NEAR(w.shelf.b2, 1.19839281085285, 1e-9);
  EXPECT_NEAR(w.shelf.a1, -1.69065929318241, 1e-9);
  EXPECT_NEAR(w.shelf.a2, 0.73248077421585, 1e-9);
  EXPECT_NEAR(w.highPass.a1, -1.99004745483398, 1e-9);
  EXPECT_NEAR(w.highPass.a2, 0.99007225036621, 1e-9);
  for (uint32_t rate : {22050u, 44100u, 48000u, 96000u}) {
    const KWeighting at = KWeightingFor(rate);
    EXPECT_NEAR(KWeightingGainDb(at, 1000, rate), 0.691, 0.05) << rate;
    EXPECT_NEAR(KWeightingGainDb(at, 8000, rate), 4.0, 0.3) << rate;
    EXPECT_LT(KWeightingGainDb(at, 10, rate), -20) << rate;
  }
}

struct PeakCase {
  const char* id;  // the test's name
  const char* name;
  double hzOfRate;  // the sine's frequency as a part of the rate
  double phaseDegrees;
  double dbfs;
  double expectedDbtp;
};

class EbuTruePeak : public ::testing::TestWithParam<PeakCase> {};

TEST_P(EbuTruePeak, WithinTheTolerance) {
  const PeakCase& c = GetParam();
  const uint32_t rate = 48000;
  const Loudness measured =
      Measure(Sine(rate, 2, rate * c.hzOfRate, {{c.dbfs, 2}}, c.phaseDegrees, /*fadeSeconds=*/0.01), rate, 2);
  EXPECT_LE(measured.truePeakDbtp, c.expectedDbtp + 0.2) << c.name;
  EXPECT_GE(measured.truePeakDbtp, c.expectedDbtp - 0.4) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Tech3341, EbuTruePeak,
    ::testing::Values(PeakCase{"Case15", "case 15: fs/4, 0 degrees", 0.25, 0, -6, -6},
                      PeakCase{"Case16", "case 16: fs/4, 45 degrees", 0.25, 45, -6, -6},
                      PeakCase{"Case17", "case 17: fs/6, 60 degrees", 1.0 / 6, 60, -6, -6},
                      PeakCase{"Case18", "case 18: fs/8, 67.5 degrees", 0.125, 67.5, -6, -6},
                      PeakCase{"Case19", "case 19: fs/4, 45 degrees, +3 dBTP", 0.25, 45, 3.0103, 3.0103},
                      PeakCase{"OneKilohertz", "1 kHz at -1 dBFS", 1000.0 / 48000, 10, -1, -1}),
    [](const auto& info) { return std::string(info.param.id); });

// The lanes, each started silent a warm-up ahead of its stretch, measure what one filter run over the
// whole sound sample by sample measures, low notes included (the high pass's memory is the longest); in
// stereo and in mono, whose lanes are laid out apart, on every vector path.
TEST(LoudnessMeter, MatchesTheFiltersRunSampleBySample) {
  constexpr uint32_t kRate = 44100;
  std::mt19937 random(11);
  std::normal_distribution<double> gauss(0, 2500);
  std::vector<int16_t> samples;
  for (uint32_t i = 0; i < kRate * 20; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double low =
        12000 * std::sin(2 * std::numbers::pi * 45 * t) * (std::fmod(t, 2.0) < 1.3 ? 1.0 : 0.05);
    const double v = low + (std::fmod(t, 0.7) < 0.2 ? gauss(random) : 0.0) + 1500;  // and an offset
    samples.push_back(static_cast<int16_t>(std::clamp(std::lround(v), -32768L, 32767L)));
    samples.push_back(static_cast<int16_t>(std::clamp(std::lround(0.7 * v), -32768L, 32767L)));
  }
  std::vector<int16_t> left;
  for (size_t n = 0; n < samples.size(); n += 2) left.push_back(samples[n]);
  const KWeighting w = KWeightingFor(kRate);
  const size_t step = kRate / 10;
  for (int channels : {2, 1}) {
    const std::vector<int16_t>& sound = channels == 2 ? samples : left;
    const size_t frames = sound.size() / static_cast<size_t>(channels);
    std::vector<double> energy(frames, 0.0);
    for (int c = 0; c < channels; ++c) {
      double x1 = 0, x2 = 0, y1 = 0, y2 = 0, z1 = 0, z2 = 0;
      for (size_t n = 0; n < frames; ++n) {
        const double x = sound[n * static_cast<size_t>(channels) + static_cast<size_t>(c)] / 32768.0;
        const double y =
            w.shelf.b0 * x + w.shelf.b1 * x1 + w.shelf.b2 * x2 - w.shelf.a1 * y1 - w.shelf.a2 * y2;
        const double z = y - 2 * y1 + y2 - w.highPass.a1 * z1 - w.highPass.a2 * z2;
        x2 = x1, x1 = x, y2 = y1, y1 = y, z2 = z1, z1 = z;
        // A mono sound plays on both front channels.
        energy[n] += z * z * (channels == 1 ? 2 : 1);
      }
    }
    std::vector<double> steps;
    for (size_t at = 0; at + step <= frames; at += step) {
      double sum = 0;
      for (size_t k = 0; k < step; ++k) sum += energy[at + k];
      steps.push_back(sum / static_cast<double>(step));
    }
    for (VectorUnits units :
         {VectorUnits::kAvx512, VectorUnits::kAvx2, VectorUnits::kSse2, VectorUnits::kPlain}) {
      LimitVectorUnits(units);
      EXPECT_NEAR(Measure(sound, kRate, channels).integratedLufs, GatedLoudness(steps, 0, false), 0.005)
          << channels << " channel(s), vector units " << static_cast<int>(units);
    }
    LimitVectorUnits(VectorUnits::kAvx512);
  }
}

// Each processor gets the widest path it has: the paths for narrower ones must measure the same.
TEST(LoudnessMeter, EveryVectorPathMeasuresAlike) {
  std::mt19937 random(7);
  std::normal_distribution<double> gauss(0, 3000);
  std::vector<int16_t> noise;
  for (int i = 0; i < 48000 * 6; ++i) {
    const double v = gauss(random) * (i % 48000 < 24000 ? 1.0 : 0.1);
    noise.push_back(static_cast<int16_t>(std::clamp(std::lround(v), -32768L, 32767L)));
    noise.push_back(static_cast<int16_t>(std::clamp(std::lround(0.5 * v), -32768L, 32767L)));
  }
  const auto gates = Sine(48000, 2, 1000, {{-72, 10}, {-36, 10}, {-23, 60}, {-36, 10}, {-72, 10}});
  const auto peak = Sine(48000, 2, 12000, {{-6, 2}}, 45);  // every sample as loud as its neighbours
  std::vector<Loudness> seen;
  double firstPeak = 0;
  for (VectorUnits units :
       {VectorUnits::kAvx512, VectorUnits::kAvx2, VectorUnits::kSse2, VectorUnits::kPlain}) {
    LimitVectorUnits(units);
    const Loudness a = Measure(noise, 48000, 2), b = Measure(gates, 48000, 2), c = Measure(peak, 48000, 2);
    EXPECT_NEAR(b.integratedLufs, -23, 0.1) << static_cast<int>(units);
    EXPECT_NEAR(c.truePeakDbtp, -6.0, 0.3) << static_cast<int>(units);
    if (!seen.empty()) {
      EXPECT_NEAR(a.integratedLufs, seen[0].integratedLufs, 0.01) << static_cast<int>(units);
      EXPECT_NEAR(a.truePeakDbtp, seen[0].truePeakDbtp, 0.01) << static_cast<int>(units);
      EXPECT_NEAR(c.truePeakDbtp, firstPeak, 0.01) << static_cast<int>(units);
    } else {
      firstPeak = c.truePeakDbtp;
    }
    seen.push_back(a);
  }
  LimitVectorUnits(VectorUnits::kAvx512);
}

// The true peak of interleaved `samples` with every point between every two samples interpolated, in
// sample units: what looking closely only near the loudest samples must find.
double EveryPointPeak(const std::vector<int16_t>& samples, int channels) {
  const auto stride = static_cast<std::ptrdiff_t>(channels);
  const auto frames = static_cast<std::ptrdiff_t>(samples.size()) / stride;
  const int half = TruePeakMeter::kTaps / 2;
  double peak = 0;
  for (std::ptrdiff_t c = 0; c < stride; ++c) {
    for (std::ptrdiff_t n = 0; n < frames; ++n) {
      peak = std::max(peak, std::fabs(static_cast<double>(samples[static_cast<size_t>(n * stride + c)])));
      for (int phase = 1; phase <= 3; ++phase) {
        double point = 0;
        for (int k = 0; k < TruePeakMeter::kTaps; ++k) {
          const std::ptrdiff_t at = n - (half - 1) + k;
          if (at >= 0 && at < frames)
            point += TruePeakMeter::Taps(phase)[k] * samples[static_cast<size_t>(at * stride + c)];
        }
        peak = std::max(peak, std::fabs(point));
      }
    }
  }
  return peak;
}

// Looking closely only near the loudest samples finds the peak that interpolating every point finds, for a
// sound below a quarter of the rate, in mono and in stereo with channels that differ, on every vector path;
// fed in uneven pieces, so that crests fall where pieces meet.
TEST(TruePeakMeter, FindsWhatEveryPointFinds) {
  constexpr uint32_t kRate = 48000;
  std::vector<int16_t> mono, stereo;
  for (uint32_t i = 0; i < kRate; ++i) {
    const double t = static_cast<double>(i) / kRate;
    // Swells of three notes, the loudest late in the sound.
    const double swell = 0.3 + 0.7 * std::fabs(std::sin(std::numbers::pi * 1.6 * t));
    auto note = [&](double a, double b, double c) {
      const double v = swell * (9000 * std::sin(2 * std::numbers::pi * 440 * t + a) +
                                7000 * std::sin(2 * std::numbers::pi * 1900 * t + b) +
                                5000 * std::sin(2 * std::numbers::pi * 5300 * t + c));
      return static_cast<int16_t>(std::clamp(std::lround(v), -32768L, 32767L));
    };
    mono.push_back(note(0, 1, 2));
    stereo.push_back(note(0.5, 2, 1));
    stereo.push_back(note(2.5, 0.3, 4));
  }
  for (VectorUnits units :
       {VectorUnits::kAvx512, VectorUnits::kAvx2, VectorUnits::kSse2, VectorUnits::kPlain}) {
    LimitVectorUnits(units);
    for (int channels : {1, 2}) {
      const std::vector<int16_t>& sound = channels == 1 ? mono : stereo;
      const size_t frames = sound.size() / static_cast<size_t>(channels);
      TruePeakMeter meter;
      meter.Begin(channels);
      for (size_t at = 0, k = 0; at < frames; ++k) {
        const size_t n = std::min(frames - at, 1000 + (k % 5) * 37);
        meter.Add(sound.data() + at * static_cast<size_t>(channels), n);
        at += n;
      }
      EXPECT_NEAR(meter.Finish() * 32768.0, EveryPointPeak(sound, channels), 0.1)
          << channels << " channel(s), vector units " << static_cast<int>(units);
    }
  }
  LimitVectorUnits(VectorUnits::kAvx512);
}

struct RepeatCase {
  const char* id;
  double hz;
  double phaseDegrees;
};

class TruePeakRepeats : public ::testing::TestWithParam<RepeatCase> {};

// A tone alike on both channels and repeating itself to the sample has its crests interpolated once; a
// crest that differs from the ones before in any one sample of its neighbourhood, on one channel only and
// late in the sound, is interpolated again and may hold the peak.
TEST_P(TruePeakRepeats, ACrestDifferingInAnySampleAroundItIsInterpolatedAgain) {
  const RepeatCase& c = GetParam();
  const auto tone = Sine(48000, 2, c.hz, {{-3, 1}}, c.phaseDegrees);
  const size_t frames = tone.size() / 2;
  // The loudest right-channel sample in the last quarter: a crest.
  size_t crest = frames * 3 / 4;
  for (size_t f = crest; f < frames - 20; ++f)
    if (std::abs(tone[2 * f + 1]) > std::abs(tone[2 * crest + 1])) crest = f;
  const int half = TruePeakMeter::kTaps / 2;
  const double base = EveryPointPeak(tone, 2);
  int mattered = 0;
  for (int d = -half; d <= half; ++d) {
    // The change of that one sample, up or down, that raises the true peak more.
    std::vector<int16_t> best;
    double bestPeak = 0;
    for (int sign : {1, -1}) {
      auto changed = tone;
      int16_t& v = changed[2 * static_cast<size_t>(static_cast<std::ptrdiff_t>(crest) + d) + 1];
      v = static_cast<int16_t>(std::clamp(v + sign * 3000, -32768, 32767));
      const double peak = EveryPointPeak(changed, 2);
      if (peak > bestPeak) bestPeak = peak, best = std::move(changed);
    }
    // The outermost taps weigh next to nothing: a change there may not show.
    if (bestPeak < base + 0.5) continue;
    ++mattered;
    TruePeakMeter meter;
    meter.Begin(2);
    meter.Add(best.data(), frames);
    EXPECT_NEAR(meter.Finish() * 32768.0, bestPeak, 0.1) << "sample " << d;
  }
  EXPECT_GE(mattered, half);
}

INSTANTIATE_TEST_SUITE_P(TruePeak, TruePeakRepeats,
                         ::testing::Values(RepeatCase{"OneKilohertz", 1000, 10},
                                           RepeatCase{"QuarterOfTheRate", 12000, 45},
                                           RepeatCase{"SixthOfTheRate", 8000, 60}),
                         [](const auto& info) { return std::string(info.param.id); });

}  // namespace
}  // namespace audio
