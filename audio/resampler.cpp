#include "audio/resampler.h"

#include <array>
#include <cmath>

#include "audio/channel_fold.h"

namespace audio {
namespace {

// Zero crossings of the sinc on each side of a tap: 8 gives a stop band beyond 60 dB with a Blackman window
// at 16 taps per output sample when raising the rate.
constexpr int kZeroCrossings = 8;
constexpr int kTableStepsPerCrossing = 512;
constexpr int kTableSize = kZeroCrossings * kTableStepsPerCrossing + 2;
// When lowering the rate the pass band ends a little below the new Nyquist frequency, so the transition band
// folds back as little as possible.
constexpr double kDownCutoffMargin = 0.95;

constexpr double kPi = 3.14159265358979323846;

// Windowed sinc over x in [0, kZeroCrossings], sampled kTableStepsPerCrossing times per crossing.
const std::array<float, kTableSize>& KernelTable() {
  static const std::array<float, kTableSize> table = [] {
    std::array<float, kTableSize> t{};
    for (int i = 0; i < kTableSize; ++i) {
      const double x = static_cast<double>(i) / kTableStepsPerCrossing;
      if (x >= kZeroCrossings) {
        t[i] = 0.0f;
        continue;
      }
      const double sinc = x == 0.0 ? 1.0 : std::sin(kPi * x) / (kPi * x);
      const double w = 0.5 + 0.5 * x / kZeroCrossings;  // Blackman window, centred at 0, over [-W, W]
      const double window = 0.42 - 0.5 * std::cos(2 * kPi * w) + 0.08 * std::cos(4 * kPi * w);
      t[i] = static_cast<float>(sinc * window);
    }
    return t;
  }();
  return table;
}

float Kernel(const std::array<float, kTableSize>& table, double x) {
  x = std::fabs(x) * kTableStepsPerCrossing;
  const auto i = static_cast<size_t>(x);
  if (i + 1 >= table.size()) return 0.0f;
  const float frac = static_cast<float>(x - static_cast<double>(i));
  return table[i] + (table[i + 1] - table[i]) * frac;
}

}  // namespace

bool Resample(const PcmSound& in, uint32_t outRate, PcmSound* out) {
  if (in.rate < kMinRate || in.rate > kMaxRate || outRate < kMinRate || outRate > kMaxRate) return false;
  if (in.channels < 1 || in.channels > 2) return false;
  out->rate = outRate;
  out->channels = in.channels;
  if (in.rate == outRate) {
    out->samples = in.samples;
    return true;
  }
  const auto& table = KernelTable();
  const int channels = in.channels;
  const uint64_t inFrames = in.Frames();
  const uint64_t outFrames = inFrames * outRate / in.rate;
  out->samples.assign(static_cast<size_t>(outFrames) * channels, 0);
  const double cutoff = outRate < in.rate ? kDownCutoffMargin * outRate / in.rate : 1.0;
  const double radius = kZeroCrossings / cutoff;
  const int16_t* src = in.samples.data();
  for (uint64_t j = 0; j < outFrames; ++j) {
    // Exact input position j * in.rate / outRate, split so that long sounds keep their precision.
    const uint64_t scaled = j * in.rate;
    const auto whole = static_cast<int64_t>(scaled / outRate);
    const double t = static_cast<double>(whole) + static_cast<double>(scaled % outRate) / outRate;
    const auto first = static_cast<int64_t>(std::floor(t - radius)) + 1;
    const auto last = static_cast<int64_t>(std::floor(t + radius));
    double weightSum = 0, acc[2] = {0, 0};
    for (int64_t k = first; k <= last; ++k) {
      const double weight = Kernel(table, (t - static_cast<double>(k)) * cutoff);
      weightSum += weight;
      if (k < 0 || static_cast<uint64_t>(k) >= inFrames) continue;
      for (int ch = 0; ch < channels; ++ch) acc[ch] += weight * src[k * channels + ch];
    }
    // Dividing by the sum of all weights (in range or not) keeps the gain exact at every phase and lets the
    // sound fade at its edges as silence around it would.
    const double norm = weightSum != 0 ? 1.0 / weightSum : 0.0;
    for (int ch = 0; ch < channels; ++ch) {
      out->samples[j * channels + ch] = FloatToInt16(static_cast<float>(acc[ch] * norm / 32768.0));
    }
  }
  return true;
}

}  // namespace audio
