// What measuring a sound's loudness costs (音量均衡): one minute of 48 kHz stereo through the meter, fed in
// decoder-sized pieces, for sounds of different kinds; the K-weighted loudness and the true peak's shares
// apart. Prints the best of several runs (the machine's other work only ever adds to a run).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <vector>

#include "audio/loudness_meter.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr uint32_t kRate = 48000;
constexpr size_t kFrames = kRate * 60;
constexpr size_t kPiece = 1152;  // an MP3 frame, as Media Foundation hands them over
constexpr int kRuns = 20;

int16_t Clip(double v) { return static_cast<int16_t>(std::clamp(std::lround(v), -32768L, 32767L)); }

// A crowd's applause or a whoosh: loud noise with a slow swell, a 220 Hz body and a rumble beneath.
std::vector<int16_t> Noise() {
  std::mt19937 random(20270104);
  std::normal_distribution<double> gauss(0, 1);
  std::vector<int16_t> s(kFrames * 2);
  double low = 0;
  for (size_t i = 0; i < kFrames; ++i) {
    const double swell = 0.5 + 0.5 * std::sin(2 * std::numbers::pi * i / (kRate * 3.0));
    low = 0.9 * low + 0.1 * gauss(random);
    const double v =
        swell * (3000 * gauss(random) + 6000 * low + 4000 * std::sin(2 * std::numbers::pi * 220 * i / kRate));
    s[2 * i] = Clip(v);
    s[2 * i + 1] = Clip(0.8 * v);
  }
  return s;
}

// A voice line: bursts of a few harmonics with pauses between.
std::vector<int16_t> Voice() {
  std::vector<int16_t> s(kFrames * 2);
  for (size_t i = 0; i < kFrames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double syllable = std::fmod(t, 0.4) < 0.25 && std::fmod(t, 3.0) < 2.2 ? 1.0 : 0.0;
    double v = 0;
    for (int h = 1; h <= 6; ++h) v += std::sin(2 * std::numbers::pi * 180 * h * t) / h;
    s[2 * i] = s[2 * i + 1] = Clip(syllable * 6000 * v);
  }
  return s;
}

// The hardest case for the true peak: a steady tone near full scale, every one of whose crests is a
// candidate.
std::vector<int16_t> Tone() {
  std::vector<int16_t> s(kFrames * 2);
  for (size_t i = 0; i < kFrames; ++i)
    s[2 * i] = s[2 * i + 1] = Clip(29000 * std::sin(2 * std::numbers::pi * 1000 * i / kRate));
  return s;
}

template <typename Meter, typename Finish>
double Best(const std::vector<int16_t>& samples, Finish finish) {
  double best = 1e9;
  for (int run = 0; run < kRuns; ++run) {
    const auto start = Clock::now();
    Meter meter;
    meter.Begin(kRate, 2);
    for (size_t at = 0; at < kFrames; at += kPiece)
      meter.Add(samples.data() + at * 2, std::min(kPiece, kFrames - at));
    finish(meter);
    best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  return best;
}

struct PeakOnly {
  audio::TruePeakMeter meter;
  void Begin(uint32_t, int channels) { meter.Begin(channels); }
  void Add(const int16_t* s, size_t frames) { meter.Add(s, frames); }
};

}  // namespace

int main() {
  std::printf("loudness measurement of one minute of 48 kHz stereo (best of %d runs):\n", kRuns);
  const struct {
    const char* name;
    std::vector<int16_t> samples;
  } sounds[] = {
      {"voice line", Voice()}, {"applause-like noise", Noise()}, {"steady tone at -1 dBFS", Tone()}};
  for (const auto& sound : sounds) {
    audio::Loudness result;
    const double whole =
        Best<audio::LoudnessMeter>(sound.samples, [&](audio::LoudnessMeter& m) { result = m.Finish(); });
    const double peak = Best<PeakOnly>(sound.samples, [](PeakOnly& m) { m.meter.Finish(); });
    std::printf("  %-24s %6.2f ms  (true peak %.2f ms)   %.1f LUFS, %.1f dBTP\n", sound.name, whole, peak,
                result.integratedLufs, result.truePeakDbtp);
  }
  return 0;
}
