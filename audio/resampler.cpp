#include "audio/resampler.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <vector>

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
// Beyond this many exact phases the table would outweigh the sound; such ratios (44101 -> 48000 has 48000)
// blend their filter from kInterpolatedPhases phases spread over one input frame.
constexpr uint64_t kMaxPhases = 8192;
constexpr uint64_t kInterpolatedPhases = 256;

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

// The converter's filter for the phases an output frame can fall on between two input frames. For rates in a
// simple ratio (44100 -> 48000 has 160 phases) the table holds every phase exactly, and each output frame
// becomes one dot product per channel instead of a kernel evaluation per tap. For any other ratio it holds
// kInterpolatedPhases + 1 evenly spaced phases over one input frame, all starting at the same tap, and an
// output frame's filter is the blend of the two phases around it.
struct RateConverter::Table {
  bool interpolated = false;
  uint64_t phases = 0;   // exact: output frames per period of the ratio; interpolated: kInterpolatedPhases
  uint64_t divisor = 1;  // exact: the greatest common divisor of the two rates
  int taps = 0;
  std::vector<int64_t> firstTap;  // per phase, relative to the input frame at or before the output frame
  std::vector<float> weights;     // (phases [+1]) x taps, each phase summing to 1
  std::vector<float> blended;     // interpolated: the filter of the current output frame
};

namespace {

void FillPhase(const std::array<float, kTableSize>& kernel, double frac, int64_t first, int taps,
               double cutoff, float* w) {
  double sum = 0;
  for (int k = 0; k < taps; ++k) {
    w[k] = Kernel(kernel, (frac - static_cast<double>(first + k)) * cutoff);
    sum += w[k];
  }
  // Normalising each phase keeps the gain exact at every position; the sound fades at its edges as the
  // silence around it would.
  for (int k = 0; k < taps; ++k) w[k] = sum != 0 ? static_cast<float>(w[k] / sum) : 0.0f;
}

void BuildTable(uint32_t inRate, uint32_t outRate, RateConverter::Table* table) {
  const auto& kernel = KernelTable();
  const double cutoff = outRate < inRate ? kDownCutoffMargin * outRate / inRate : 1.0;
  const double radius = kZeroCrossings / cutoff;
  table->divisor = std::gcd(inRate, outRate);
  table->interpolated = outRate / table->divisor > kMaxPhases;
  if (!table->interpolated) {
    table->phases = outRate / table->divisor;
    table->taps = static_cast<int>(std::ceil(2 * radius)) + 1;
    table->firstTap.assign(table->phases, 0);
    table->weights.assign(table->phases * table->taps, 0.0f);
    for (uint64_t p = 0; p < table->phases; ++p) {
      const double frac = static_cast<double>(p) / static_cast<double>(table->phases);
      const auto first = static_cast<int64_t>(std::floor(frac - radius)) + 1;
      table->firstTap[p] = first;
      FillPhase(kernel, frac, first, table->taps, cutoff, &table->weights[p * table->taps]);
    }
    return;
  }
  // Every position in [0, 1] reaches from the same first tap: its filter spans (frac - radius, frac +
  // radius).
  table->phases = kInterpolatedPhases;
  const auto first = static_cast<int64_t>(std::floor(-radius)) + 1;
  const auto last = static_cast<int64_t>(std::ceil(1 + radius)) - 1;
  table->taps = static_cast<int>(last - first + 1);
  table->firstTap.assign(1, first);
  table->weights.assign((table->phases + 1) * table->taps, 0.0f);
  table->blended.assign(table->taps, 0.0f);
  for (uint64_t p = 0; p <= table->phases; ++p) {
    const double frac = static_cast<double>(p) / static_cast<double>(table->phases);
    FillPhase(kernel, frac, first, table->taps, cutoff, &table->weights[p * table->taps]);
  }
}

}  // namespace

RateConverter::RateConverter() = default;
RateConverter::~RateConverter() = default;

bool RateConverter::Start(uint32_t inRate, uint32_t outRate, int channels) {
  if (inRate < kMinRate || inRate > kMaxRate || outRate < kMinRate || outRate > kMaxRate) return false;
  if (channels < 1 || channels > 2) return false;
  // The filter depends on the two rates alone: a start again at the same rates (a monitor voice restarted
  // on its render thread) keeps it rather than computing thousands of weights anew.
  const bool sameRates = table_ && inRate == inRate_ && outRate == outRate_;
  inRate_ = inRate;
  outRate_ = outRate;
  channels_ = channels;
  input_.clear();
  inBase_ = 0;
  inTotal_ = outNext_ = 0;
  if (inRate == outRate) {
    table_.reset();
    return true;
  }
  if (sameRates) return true;
  table_ = std::make_unique<Table>();
  BuildTable(inRate, outRate, table_.get());
  return true;
}

void RateConverter::Push(const int16_t* samples, size_t frames, std::vector<int16_t>* out) {
  if (!table_) {
    out->insert(out->end(), samples, samples + frames * channels_);
    return;
  }
  input_.insert(input_.end(), samples, samples + frames * channels_);
  inTotal_ += frames;
  Produce(false, out);
}

void RateConverter::Finish(std::vector<int16_t>* out) {
  if (table_) Produce(true, out);
}

const float* RateConverter::Filter(uint64_t outFrame, int64_t* first) {
  Table& table = *table_;
  // Output frame j lies at input position j * in / out: whole frames `at`, and `rest` / out of one more.
  const uint64_t scaled = outFrame * inRate_;
  const auto at = static_cast<int64_t>(scaled / outRate_);
  const uint64_t rest = scaled % outRate_;
  if (!table.interpolated) {
    const uint64_t phase = rest / table.divisor;
    *first = at + table.firstTap[phase];
    return &table.weights[phase * table.taps];
  }
  *first = at + table.firstTap[0];
  const uint64_t fine = rest * table.phases;
  const uint64_t phase = fine / outRate_;
  const float blend = static_cast<float>(static_cast<double>(fine % outRate_) / outRate_);
  const float* lo = &table.weights[phase * table.taps];
  const float* hi = lo + table.taps;
  for (int k = 0; k < table.taps; ++k) table.blended[k] = lo[k] + (hi[k] - lo[k]) * blend;
  return table.blended.data();
}

int64_t RateConverter::FirstTap(uint64_t outFrame) const {
  const Table& table = *table_;
  const uint64_t scaled = outFrame * inRate_;
  const auto at = static_cast<int64_t>(scaled / outRate_);
  return at + table.firstTap[table.interpolated ? 0 : (scaled % outRate_) / table.divisor];
}

void RateConverter::Produce(bool final, std::vector<int16_t>* out) {
  const int channels = channels_;
  const int taps = table_->taps;
  const auto inFrames = static_cast<int64_t>(inTotal_);
  // The output of the whole input has inFrames * out / in frames; until the end only those whose filter
  // lies wholly inside the input so far.
  const uint64_t outFrames = inTotal_ * outRate_ / inRate_;
  const int16_t* src = input_.data();
  for (; outNext_ < outFrames; ++outNext_) {
    if (!final && FirstTap(outNext_) + taps > inFrames) break;
    int64_t first = 0;
    const float* w = Filter(outNext_, &first);
    float acc[2] = {0, 0};
    if (first >= inBase_ && first + taps <= inFrames) {
      const int16_t* s = src + (first - inBase_) * channels;
      if (channels == 1) {
        for (int k = 0; k < taps; ++k) acc[0] += w[k] * s[k];
      } else {
        for (int k = 0; k < taps; ++k) {
          acc[0] += w[k] * s[2 * k];
          acc[1] += w[k] * s[2 * k + 1];
        }
      }
    } else {
      for (int k = 0; k < taps; ++k) {
        const int64_t at = first + k;
        if (at < inBase_ || at >= inFrames) continue;  // before the start or past the end: silence
        for (int ch = 0; ch < channels; ++ch) acc[ch] += w[k] * src[(at - inBase_) * channels + ch];
      }
    }
    for (int ch = 0; ch < channels; ++ch) out->push_back(FloatToInt16(acc[ch] * (1.0f / 32768.0f)));
  }
  // Input before the first tap of the next output frame is no longer needed.
  const int64_t keepFrom = std::max<int64_t>(inBase_, FirstTap(outNext_));
  const int64_t drop = std::min<int64_t>(keepFrom, inFrames) - inBase_;
  if (drop > 0) {
    input_.erase(input_.begin(), input_.begin() + drop * channels);
    inBase_ += drop;
  }
}

bool Resample(const PcmSound& in, uint32_t outRate, PcmSound* out) {
  RateConverter converter;
  if (!converter.Start(in.rate, outRate, in.channels)) return false;
  out->rate = outRate;
  out->channels = in.channels;
  out->samples.clear();
  if (in.rate == outRate) {
    out->samples = in.samples;
    return true;
  }
  out->samples.reserve(static_cast<size_t>(static_cast<uint64_t>(in.Frames()) * outRate / in.rate + 1) *
                       in.channels);
  converter.Push(in.samples.data(), in.Frames(), &out->samples);
  converter.Finish(&out->samples);
  return true;
}

}  // namespace audio
