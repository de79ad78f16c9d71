#include "audio/true_peak.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>

#include "audio/vector_units.h"

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#endif

namespace audio {
namespace {

constexpr int kHalf = TruePeakMeter::kTaps / 2;  // samples each side of a point
constexpr int kWindow = 2 * kHalf + 1;           // the samples around a local peak that its points weigh
constexpr double kWindowBeta = 5.0;              // Kaiser window: flat to well past a quarter of the rate

double BesselI0(double x) {
  double sum = 1.0, term = 1.0;
  for (int k = 1; k < 30; ++k) {
    term *= (x / (2.0 * k)) * (x / (2.0 * k));
    sum += term;
  }
  return sum;
}

using Points = float __attribute__((vector_size(32)));

struct Interpolator {
  // taps[phase - 1][k] weighs x[n - 5 + k] for the point n + phase / 4.
  std::array<std::array<float, TruePeakMeter::kTaps>, 3> taps{};
  // The six points around x[m], three before it and three after, as weights of x[m - 6 + k], k < kWindow:
  // by[k][i] is what sample k adds to point i (the last two lanes stay empty).
  alignas(32) float by[kWindow][8] = {};

  Interpolator() {
    for (int phase = 1; phase <= 3; ++phase) {
      double sum = 0;
      std::array<double, TruePeakMeter::kTaps> h{};
      for (int k = 0; k < TruePeakMeter::kTaps; ++k) {
        const int j = k - (kHalf - 1);
        const double t = phase / 4.0 - j;
        const double sinc = std::sin(std::numbers::pi * t) / (std::numbers::pi * t);
        const double r = t / kHalf;
        const double window =
            BesselI0(kWindowBeta * std::sqrt(std::max(0.0, 1.0 - r * r))) / BesselI0(kWindowBeta);
        h[k] = sinc * window;
        sum += h[k];
      }
      // Unity gain for a steady level, as between samples of a constant.
      for (int k = 0; k < TruePeakMeter::kTaps; ++k) taps[phase - 1][k] = static_cast<float>(h[k] / sum);
    }
    for (int phase = 0; phase < 3; ++phase) {
      for (int k = 0; k < TruePeakMeter::kTaps; ++k) {
        by[k][phase] = taps[phase][k];          // between x[m - 1] and x[m]: taps on x[m - 6 ..]
        by[k + 1][3 + phase] = taps[phase][k];  // between x[m] and x[m + 1]: taps on x[m - 5 ..]
      }
    }
  }
};

const Interpolator& TheInterpolator() {
  static const Interpolator interpolator;
  return interpolator;
}

// The highest level of the six points around x[0] (`stride` samples a frame), in sample units; `by` is the
// interpolator's table.
inline __attribute__((always_inline)) float PointsAround(const float (*by)[8], const int16_t* x,
                                                         size_t stride) {
  // Four sums side by side: one alone would wait on each multiply-add before the next could start.
  Points sums[4] = {};
  for (int k = 0; k < kWindow; ++k) {
    Points weights;
    std::memcpy(&weights, by[k], sizeof weights);
    sums[k % 4] +=
        weights *
        static_cast<float>(x[(static_cast<std::ptrdiff_t>(k) - kHalf) * static_cast<std::ptrdiff_t>(stride)]);
  }
  const Points sum = (sums[0] + sums[1]) + (sums[2] + sums[3]);
  float best = 0;
  for (int i = 0; i < 6; ++i) best = std::max(best, std::fabs(sum[i]));
  return best;
}

// A sample is looked at closely when it reaches this share of the highest level so far (-3.5 dB): a sine
// below a quarter of the rate peaks at most 3 dB (1 / cos 45 degrees) above the sample nearest its crest.
constexpr double kLookedAtShare = 0.668;

// Never below 1: a silent sample holds no peak, and a stretch of silence (all its samples as loud as their
// neighbours) would otherwise be picked whole.
inline int FloorOf(double peak) {
  return static_cast<int>(std::clamp(std::floor(peak * kLookedAtShare), 1.0, 32767.0));
}

int LevelOf(int16_t v) { return std::abs(static_cast<int>(v)); }

// Samples of [i, end) (interleaved, a frame `stride` samples) as loud as both their neighbours and at least
// `floorLevel`: written to `picked` (room for kMostPicked), up to where the room ends. Returns where it
// stopped.
constexpr size_t kMostPicked = 256;

size_t PickPlain(const int16_t* x, size_t stride, size_t i, size_t end, int floorLevel, size_t* picked,
                 size_t* count) {
  for (; i < end && *count < kMostPicked; ++i) {
    const int a = LevelOf(x[i]);
    if (a >= floorLevel && a >= LevelOf(x[i - stride]) && a >= LevelOf(x[i + stride])) picked[(*count)++] = i;
  }
  return i;
}

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
// Sixteen samples at a time.
__attribute__((target("sse2"), force_align_arg_pointer)) size_t PickVector(const int16_t* x, size_t stride,
                                                                           size_t i, size_t end,
                                                                           int floorLevel, size_t* picked,
                                                                           size_t* count) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i floor = _mm_set1_epi16(static_cast<int16_t>(floorLevel - 1));
  const auto apart = static_cast<std::ptrdiff_t>(stride);
  for (; i + 16 <= end && *count + 16 <= kMostPicked; i += 16) {
    // Most of a sound is well below its peak: sixteen samples none of which reaches the floor are passed by
    // before their neighbours are looked at.
    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(x + i));
    const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(x + i + 8));
    const __m128i loudest = _mm_max_epi16(_mm_max_epi16(first, _mm_subs_epi16(zero, first)),
                                          _mm_max_epi16(second, _mm_subs_epi16(zero, second)));
    if (_mm_movemask_epi8(_mm_cmpgt_epi16(loudest, floor)) == 0) continue;
    __m128i chosen[2];
    for (int half = 0; half < 2; ++half) {
      const int16_t* at = x + i + 8 * half;
      // -32768 reads as 32767: close enough to choose by.
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
      const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at - apart));
      const __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + apart));
      const __m128i here = _mm_max_epi16(v, _mm_subs_epi16(zero, v));
      const __m128i lower =
          _mm_or_si128(_mm_cmpgt_epi16(_mm_max_epi16(before, _mm_subs_epi16(zero, before)), here),
                       _mm_cmpgt_epi16(_mm_max_epi16(after, _mm_subs_epi16(zero, after)), here));
      chosen[half] = _mm_andnot_si128(lower, _mm_cmpgt_epi16(here, floor));
    }
    for (int mask = _mm_movemask_epi8(_mm_packs_epi16(chosen[0], chosen[1])); mask != 0; mask &= mask - 1)
      picked[(*count)++] = i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
  }
  return i;
}

// Thirty-two samples at a time, with the wider vector units.
__attribute__((target("avx2"), force_align_arg_pointer)) size_t PickWide(const int16_t* x, size_t stride,
                                                                         size_t i, size_t end, int floorLevel,
                                                                         size_t* picked, size_t* count) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i floor = _mm256_set1_epi16(static_cast<int16_t>(floorLevel - 1));
  const auto apart = static_cast<std::ptrdiff_t>(stride);
  for (; i + 32 <= end && *count + 32 <= kMostPicked; i += 32) {
    const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(x + i));
    const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(x + i + 16));
    const __m256i loudest = _mm256_max_epi16(_mm256_max_epi16(first, _mm256_subs_epi16(zero, first)),
                                             _mm256_max_epi16(second, _mm256_subs_epi16(zero, second)));
    if (_mm256_movemask_epi8(_mm256_cmpgt_epi16(loudest, floor)) == 0) continue;
    for (int half = 0; half < 2; ++half) {
      const int16_t* at = x + i + 16 * half;
      const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
      const __m256i before = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at - apart));
      const __m256i after = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + apart));
      const __m256i here = _mm256_max_epi16(v, _mm256_subs_epi16(zero, v));
      const __m256i lower =
          _mm256_or_si256(_mm256_cmpgt_epi16(_mm256_max_epi16(before, _mm256_subs_epi16(zero, before)), here),
                          _mm256_cmpgt_epi16(_mm256_max_epi16(after, _mm256_subs_epi16(zero, after)), here));
      // Two bits a sample.
      auto mask = static_cast<unsigned>(
          _mm256_movemask_epi8(_mm256_andnot_si256(lower, _mm256_cmpgt_epi16(here, floor))));
      for (; mask != 0; mask &= mask - 1, mask &= mask - 1)
        picked[(*count)++] =
            i + 16 * static_cast<size_t>(half) + static_cast<size_t>(__builtin_ctz(mask) / 2);
    }
  }
  return i;
}

#endif

// Whether the kWindow samples around `a` are those around `b`.
inline __attribute__((always_inline)) bool SameAround(const int16_t* a, const int16_t* b, size_t stride) {
  for (int k = 0; k < kWindow; ++k) {
    const std::ptrdiff_t at = (static_cast<std::ptrdiff_t>(k) - kHalf) * static_cast<std::ptrdiff_t>(stride);
    if (a[at] != b[at]) return false;
  }
  return true;
}

// The highest of `peak` and of the levels at and around the picked samples that are still within reach of
// the highest level (it may have risen since they were picked).
inline __attribute__((always_inline)) double PeakAround(const int16_t* x, size_t stride, const size_t* picked,
                                                        size_t count, double peak) {
  const float(*by)[8] = TheInterpolator().by;
  const int16_t* last = nullptr;  // the neighbourhood interpolated last
  for (size_t k = 0; k < count; ++k) {
    const int16_t* at = x + picked[k];
    const int a = LevelOf(*at);
    if (a < peak * kLookedAtShare) continue;
    // A neighbourhood sample for sample the same as the last one interpolated has the same points, already
    // counted: so it is with a sound alike on both channels, and with a tone that repeats itself to the
    // sample, whose every crest would otherwise be worked out again.
    if (last != nullptr && SameAround(at, last, stride)) continue;
    last = at;
    peak = std::max({peak, static_cast<double>(a), static_cast<double>(PointsAround(by, at, stride))});
  }
  return peak;
}

double PeakAroundPlain(const int16_t* x, size_t stride, const size_t* picked, size_t count, double peak) {
  return PeakAround(x, stride, picked, count, peak);
}

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
// Thirty-two samples at a time, their tests on the level and the neighbours' each one instruction. Levels
// are compared unsigned, so that -32768 reads as its own level.
__attribute__((target("avx512f,avx512bw"), force_align_arg_pointer)) size_t PickWidest(
    const int16_t* x, size_t stride, size_t i, size_t end, int floorLevel, size_t* picked, size_t* count) {
  const __m512i floor = _mm512_set1_epi16(static_cast<int16_t>(floorLevel));
  for (; i + 32 <= end && *count + 32 <= kMostPicked; i += 32) {
    const __m512i here = _mm512_abs_epi16(_mm512_loadu_si512(x + i));
    const __mmask32 loud = _mm512_cmpge_epu16_mask(here, floor);
    if (loud == 0) continue;
    const __m512i before = _mm512_abs_epi16(_mm512_loadu_si512(x + i - stride));
    const __m512i after = _mm512_abs_epi16(_mm512_loadu_si512(x + i + stride));
    auto mask = static_cast<uint32_t>(
        _mm512_mask_cmpge_epu16_mask(_mm512_mask_cmpge_epu16_mask(loud, here, before), here, after));
    for (; mask != 0; mask &= mask - 1) picked[(*count)++] = i + static_cast<size_t>(__builtin_ctz(mask));
  }
  return i;
}

// The same with the wider vector units. The stack is realigned on entry: a thread's stack on 32-bit Windows
// is only sure to be 4-byte aligned.
__attribute__((target("avx2,fma"), force_align_arg_pointer)) double PeakAroundWide(
    const int16_t* x, size_t stride, const size_t* picked, size_t count, double peak) {
  return PeakAround(x, stride, picked, count, peak);
}

// The same with the widest vector units: each crest's neighbourhood comes in with one load that touches no
// sample outside it, is told from the last one interpolated with one comparison, and its points are kept
// as the highest of each lane until the end, where one search across the lanes finds the highest of all.
__attribute__((target("avx512f,avx512bw,avx512vl,fma"), force_align_arg_pointer)) double PeakAroundWidest(
    const int16_t* x, size_t stride, const size_t* picked, size_t count, double peak) {
  const Interpolator& interpolator = TheInterpolator();
  __m256 by[kWindow];
  std::memcpy(by, interpolator.by, sizeof by);
  // The sample itself in the seventh lane: its level counts as one of the points.
  by[kHalf][6] = 1.0f;
  // The window's samples, first to last, in the first kWindow words, and zeros after them.
  const auto window = static_cast<__mmask32>((1u << ((kWindow - 1) * stride + 1)) - 1);
  alignas(64) int16_t order[32];
  for (int k = 0; k < 32; ++k)
    order[k] = static_cast<int16_t>(k < kWindow ? k * static_cast<int>(stride) : 31);
  const __m512i gather = _mm512_load_si512(order);
  const auto back = static_cast<std::ptrdiff_t>(kHalf * stride);
  __m512i last = _mm512_setzero_si512();
  bool any = false;
  const __m256 sign = _mm256_set1_ps(-0.0f);
  __m256 highest = _mm256_setzero_ps();
  for (size_t k = 0; k < count; ++k) {
    // Every one reaches the floor: they were picked against the same highest level.
    const int16_t* at = x + picked[k];
    __m512i around = _mm512_maskz_loadu_epi16(window, at - back);
    if (stride != 1) around = _mm512_permutexvar_epi16(gather, around);
    // A neighbourhood sample for sample the same as the last one interpolated has the same points, already
    // counted: so it is with a sound alike on both channels, and with a tone that repeats itself exactly.
    if (any && _mm512_cmpneq_epi16_mask(around, last) == 0) continue;
    last = around;
    any = true;
    __m256i words;
    std::memcpy(&words, &around, sizeof words);
    // Through memory: each sample is then multiplied straight from where it lies.
    alignas(64) float samples[16];
    _mm512_store_ps(samples, _mm512_maskz_cvtepi32_ps(0xffff, _mm512_maskz_cvtepi16_epi32(0xffff, words)));
    __m256 sums[4] = {};
    for (int j = 0; j < kWindow; ++j)
      sums[j % 4] = _mm256_fmadd_ps(by[j], _mm256_broadcast_ss(samples + j), sums[j % 4]);
    const __m256 points = _mm256_add_ps(_mm256_add_ps(sums[0], sums[1]), _mm256_add_ps(sums[2], sums[3]));
    highest = _mm256_max_ps(highest, _mm256_andnot_ps(sign, points));
  }
  float best = 0;
  for (int i = 0; i < 8; ++i) best = std::max(best, highest[i]);
  return std::max(peak, static_cast<double>(best));
}
#endif

}  // namespace

const float* TruePeakMeter::Taps(int phase) { return TheInterpolator().taps[phase - 1].data(); }

void TruePeakMeter::Begin(int channels) {
  if (channels == channels_) return;
  // A change of layout within a file: each channel goes on from silence.
  channels_ = channels;
  tail_.assign(static_cast<size_t>(2 * kHalf * channels), 0);
}

// Frames [from, to) of `x` (interleaved), which holds kHalf frames before and after them: a sample is
// looked at closely when its level is at least that of both its neighbours and within 3.5 dB of the highest
// level found so far.
void TruePeakMeter::Scan(const int16_t* x, size_t from, size_t to) {
  const auto stride = static_cast<size_t>(channels_);
  bool vector = false, wide = false, widest = false;
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  const VectorUnits units = AvailableVectorUnits();
  vector = units >= VectorUnits::kSse2;
  wide = units >= VectorUnits::kAvx2;
  widest = units >= VectorUnits::kAvx512;
#endif
  size_t picked[kMostPicked];
  const size_t end = to * stride;
  for (size_t i = from * stride; i < end;) {
    size_t count = 0;
    const int floorLevel = FloorOf(peak_);
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    if (widest) i = PickWidest(x, stride, i, end, floorLevel, picked, &count);
    if (wide) i = PickWide(x, stride, i, end, floorLevel, picked, &count);
    if (vector) i = PickVector(x, stride, i, end, floorLevel, picked, &count);
#endif
    // One at a time only without vector units, or for the last few samples.
    if (!vector || end - i < 16) i = PickPlain(x, stride, i, end, floorLevel, picked, &count);
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    if (widest) {
      peak_ = PeakAroundWidest(x, stride, picked, count, peak_);
      continue;
    }
    if (wide) {
      peak_ = PeakAroundWide(x, stride, picked, count, peak_);
      continue;
    }
#endif
    peak_ = PeakAroundPlain(x, stride, picked, count, peak_);
  }
}

void TruePeakMeter::Add(const int16_t* samples, size_t frames) {
  if (channels_ == 0 || frames == 0) return;
  const auto channels = static_cast<size_t>(channels_);
  const size_t held = 2 * kHalf;  // frames of the tail: kHalf looked at, then kHalf not yet
  // Where the tail meets the new frames, the two are looked at together.
  const size_t joined = std::min<size_t>(frames, held);
  stitch_.assign(tail_.begin(), tail_.end());
  stitch_.insert(stitch_.end(), samples, samples + joined * channels);
  Scan(stitch_.data(), kHalf, kHalf + joined);
  if (frames >= held) {
    Scan(samples, kHalf, frames - kHalf);
    tail_.assign(samples + (frames - held) * channels, samples + frames * channels);
  } else {
    tail_.assign(stitch_.end() - static_cast<std::ptrdiff_t>(held * channels), stitch_.end());
  }
}

double TruePeakMeter::Finish() {
  if (channels_ != 0) {
    // After the end, silence.
    stitch_.assign(tail_.begin(), tail_.end());
    stitch_.insert(stitch_.end(), static_cast<size_t>(kHalf * channels_), 0);
    Scan(stitch_.data(), kHalf, 2 * kHalf);
  }
  const double peak = peak_ / 32768.0;
  peak_ = 0;
  channels_ = 0;
  tail_.clear();
  return peak;
}

}  // namespace audio
