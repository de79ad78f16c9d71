#include "audio/k_weighting.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <numbers>

#include "audio/vector_units.h"

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#endif

namespace audio {
namespace {

// The analogue prototypes of the Recommendation's 48 kHz filters: a shelf of this gain, centre and Q, and a
// high pass of this corner and Q (its numerator 1, -2, 1 as in the Recommendation, so its gain above the
// corner is a little over unity, as the -0.691 of the loudness formula expects).
constexpr double kShelfHz = 1681.974450955533;
constexpr double kShelfGainDb = 3.999843853973347;
constexpr double kShelfQ = 0.7071752369554196;
constexpr double kShelfBandwidthPower = 0.4996667741545416;
constexpr double kHighPassHz = 38.13547087602444;
constexpr double kHighPassQ = 0.5003270373238773;

double Prewarped(double hz, uint32_t rate) { return std::tan(std::numbers::pi * hz / rate); }

using Vector8 = float __attribute__((vector_size(32)));
using Samples8 = int16_t __attribute__((vector_size(16)));
using Vector16 = float __attribute__((vector_size(64)));
using Samples16 = int16_t __attribute__((vector_size(32)));

// The lanes are set side by side this many steps at a time, the samples of a step next to each other.
constexpr size_t kBlock = 8;
using Columns = int16_t[kBlock][kKLanes];

// Steps [t, t + n) of the lanes into `columns`, a sample at a time.
inline void SideBySide(const LaneFrames& lanes, size_t t, size_t n, Columns& columns) {
  if (lanes.channels == 2) {
    for (size_t s = 0; s < kKLanes / 2; ++s) {
      const int16_t* from = lanes.first + s * lanes.apart + t * 2;
      for (size_t i = 0; i < n; ++i) std::memcpy(&columns[i][2 * s], from + 2 * i, 2 * sizeof(int16_t));
    }
    return;
  }
  for (size_t s = 0; s < kKLanes; ++s) {
    const int16_t* from = lanes.first + s * lanes.apart + t;
    for (size_t i = 0; i < n; ++i) columns[i][s] = from[i];
  }
}

// The 32-bit program has eight vector registers, too few for the filters' state and a sum of squares
// carried from step to step: the sum would live in memory, a store and a load on its chain in every step.
// There the outputs of a block are kept and their squares summed once the block is filtered; with sixteen
// or more registers carrying the sum costs less.
#if defined(__i386__)
constexpr bool kSumAfterBlock = true;
#else
constexpr bool kSumAfterBlock = false;
#endif

// Direct form: each filter keeps its last two inputs and outputs. A new output waits on the one before it
// through a single multiply-add, the shortest chain a second-order filter can have.
// `Vector` holds kWidth lanes; kKLanes / kWidth groups run side by side. `fill` sets a whole block of steps
// side by side; `convert` turns kWidth samples into a Vector.
template <bool kSum, typename Vector, int kWidth, typename Fill, typename Convert>
inline __attribute__((always_inline)) void Run(const KWeighting& w, KLaneState& state,
                                               const LaneFrames& lanes, size_t steps, double* energy,
                                               Fill fill, Convert convert) {
  // No vector crosses a call: the wide and the plain code pass them differently.
  const Vector none = {};
  // The shelf's output is kept divided by its first coefficient, which saves a multiply a step; the energy
  // is scaled back at the end.
  const Vector b1 = none + static_cast<float>(w.shelf.b1 / w.shelf.b0),
               b2 = none + static_cast<float>(w.shelf.b2 / w.shelf.b0);
  const Vector a1 = none + static_cast<float>(w.shelf.a1), a2 = none + static_cast<float>(w.shelf.a2);
  const Vector c1 = none + static_cast<float>(w.highPass.a1), c2 = none + static_cast<float>(w.highPass.a2);
  // Groups of lanes, each a chain of its own, so that one's arithmetic fills the other's wait.
  constexpr int kGroups = kKLanes / kWidth;
  Vector x1[kGroups], x2[kGroups], y1[kGroups], y2[kGroups], z1[kGroups], z2[kGroups], sum[kGroups] = {};
  std::memcpy(x1, state.x1, sizeof x1);
  std::memcpy(x2, state.x2, sizeof x2);
  std::memcpy(y1, state.y1, sizeof y1);
  std::memcpy(y2, state.y2, sizeof y2);
  std::memcpy(z1, state.z1, sizeof z1);
  std::memcpy(z2, state.z2, sizeof z2);
  alignas(32) Columns columns;
  alignas(64) float outputs[kSumAfterBlock ? kBlock : 1][kKLanes];
  for (size_t t = 0; t < steps; t += kBlock) {
    const size_t n = std::min(kBlock, steps - t);
    if (n == kBlock) {
      fill(lanes, t, columns);
    } else {
      SideBySide(lanes, t, n, columns);
    }
    for (size_t i = 0; i < n; ++i) {
      for (int g = 0; g < kGroups; ++g) {
        Vector x;
        convert(columns[i] + g * kWidth, x);
        const Vector y = (x + b1 * x1[g] + b2 * x2[g] - a2 * y2[g]) - a1 * y1[g];
        // The high pass's numerator is 1, -2, 1.
        const Vector z = ((y - y1[g]) - (y1[g] - y2[g]) - c2 * z2[g]) - c1 * z1[g];
        x2[g] = x1[g];
        x1[g] = x;
        y2[g] = y1[g];
        y1[g] = y;
        z2[g] = z1[g];
        z1[g] = z;
        if constexpr (kSum && kSumAfterBlock) {
          std::memcpy(outputs[i] + g * kWidth, &z, sizeof z);
        } else if constexpr (kSum) {
          sum[g] += z * z;
        }
      }
    }
    if constexpr (kSum && kSumAfterBlock) {
      for (int g = 0; g < kGroups; ++g) {
        for (size_t i = 0; i < n; ++i) {
          Vector z;
          std::memcpy(&z, outputs[i] + g * kWidth, sizeof z);
          sum[g] += z * z;
        }
      }
    }
  }
  std::memcpy(state.x1, x1, sizeof x1);
  std::memcpy(state.x2, x2, sizeof x2);
  std::memcpy(state.y1, y1, sizeof y1);
  std::memcpy(state.y2, y2, sizeof y2);
  std::memcpy(state.z1, z1, sizeof z1);
  std::memcpy(state.z2, z2, sizeof z2);
  if constexpr (kSum) {
    const double scale = w.shelf.b0 * w.shelf.b0;
    for (int lane = 0; lane < kKLanes; ++lane) energy[lane] += sum[lane / kWidth][lane % kWidth] * scale;
  }
}

inline void SideBySideBlock(const LaneFrames& lanes, size_t t, Columns& columns) {
  SideBySide(lanes, t, kBlock, columns);
}

inline __attribute__((always_inline)) void EightFloats(const int16_t* samples, Vector8& x) {
  Samples8 raw;
  std::memcpy(&raw, samples, sizeof raw);
  x = __builtin_convertvector(raw, Vector8);
}

void RunPlain(const KWeighting& w, KLaneState& state, const LaneFrames& lanes, size_t steps, double* energy) {
  if (energy != nullptr) {
    Run<true, Vector8, 8>(w, state, lanes, steps, energy, SideBySideBlock, EightFloats);
  } else {
    Run<false, Vector8, 8>(w, state, lanes, steps, energy, SideBySideBlock, EightFloats);
  }
}

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
// A block of steps set side by side in registers: each stretch's run of samples is loaded whole and the
// rows are turned into columns (a transpose), where copying sample by sample would cost as much as the
// filters.
__attribute__((target("avx2"), always_inline)) inline void SideBySideWide(const LaneFrames& lanes, size_t t,
                                                                          Columns& columns) {
  __m256i r[8];
  if (lanes.channels == 2) {
    // Eight stretches of eight frames, a frame (both channels) one 32-bit unit.
    const int16_t* from = lanes.first + t * 2;
    for (size_t s = 0; s < 8; ++s)
      r[s] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + s * lanes.apart));
    __m256i u[8];
    for (int h = 0; h < 8; h += 4) {
      const __m256i t0 = _mm256_unpacklo_epi32(r[h], r[h + 1]), t1 = _mm256_unpackhi_epi32(r[h], r[h + 1]);
      const __m256i t2 = _mm256_unpacklo_epi32(r[h + 2], r[h + 3]);
      const __m256i t3 = _mm256_unpackhi_epi32(r[h + 2], r[h + 3]);
      u[h] = _mm256_unpacklo_epi64(t0, t2);
      u[h + 1] = _mm256_unpackhi_epi64(t0, t2);
      u[h + 2] = _mm256_unpacklo_epi64(t1, t3);
      u[h + 3] = _mm256_unpackhi_epi64(t1, t3);
    }
    for (int i = 0; i < 4; ++i) {
      _mm256_store_si256(reinterpret_cast<__m256i*>(columns[i]),
                         _mm256_permute2x128_si256(u[i], u[i + 4], 0x20));
      _mm256_store_si256(reinterpret_cast<__m256i*>(columns[i + 4]),
                         _mm256_permute2x128_si256(u[i], u[i + 4], 0x31));
    }
    return;
  }
  // Sixteen stretches of eight samples: stretch s and s + 8 share a register, the two halves turned alike.
  const int16_t* from = lanes.first + t;
  for (size_t s = 0; s < 8; ++s)
    r[s] = _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from + s * lanes.apart))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + (s + 8) * lanes.apart)), 1);
  __m256i a[8], b[8];
  for (int s = 0; s < 8; s += 2) {
    a[s] = _mm256_unpacklo_epi16(r[s], r[s + 1]);
    a[s + 1] = _mm256_unpackhi_epi16(r[s], r[s + 1]);
  }
  for (int h = 0; h < 8; h += 4) {
    b[h] = _mm256_unpacklo_epi32(a[h], a[h + 2]);
    b[h + 1] = _mm256_unpackhi_epi32(a[h], a[h + 2]);
    b[h + 2] = _mm256_unpacklo_epi32(a[h + 1], a[h + 3]);
    b[h + 3] = _mm256_unpackhi_epi32(a[h + 1], a[h + 3]);
  }
  for (int i = 0; i < 4; ++i) {
    _mm256_store_si256(reinterpret_cast<__m256i*>(columns[2 * i]), _mm256_unpacklo_epi64(b[i], b[i + 4]));
    _mm256_store_si256(reinterpret_cast<__m256i*>(columns[2 * i + 1]), _mm256_unpackhi_epi64(b[i], b[i + 4]));
  }
}

// The same with eight floats to an instruction. The stack is realigned on entry: a thread's stack on 32-bit
// Windows is only sure to be 4-byte aligned.
__attribute__((target("avx2,fma"), force_align_arg_pointer)) void RunWide(const KWeighting& w,
                                                                          KLaneState& state,
                                                                          const LaneFrames& lanes,
                                                                          size_t steps, double* energy) {
  const auto fill = [](const LaneFrames& l, size_t t, Columns& c) __attribute__((target("avx2,fma"))) {
    SideBySideWide(l, t, c);
  };
  const auto convert = [](const int16_t* samples, Vector8& x) __attribute__((target("avx2,fma"))) {
    EightFloats(samples, x);
  };
  if (energy != nullptr) {
    Run<true, Vector8, 8>(w, state, lanes, steps, energy, fill, convert);
  } else {
    Run<false, Vector8, 8>(w, state, lanes, steps, energy, fill, convert);
  }
}

// Sixteen floats to an instruction, where the processor has them.
__attribute__((target("avx512f,fma"), force_align_arg_pointer)) void RunWidest(const KWeighting& w,
                                                                               KLaneState& state,
                                                                               const LaneFrames& lanes,
                                                                               size_t steps, double* energy) {
  const auto fill = [](const LaneFrames& l, size_t t, Columns& c) __attribute__((target("avx512f,fma"))) {
    SideBySideWide(l, t, c);
  };
  // In two instructions; the generic conversion goes through two halves.
  const auto convert = [](const int16_t* samples, Vector16& x) __attribute__((target("avx512f,fma"))) {
    const __m512 v = _mm512_maskz_cvtepi32_ps(
        0xffff,
        _mm512_maskz_cvtepi16_epi32(0xffff, _mm256_load_si256(reinterpret_cast<const __m256i*>(samples))));
    std::memcpy(&x, &v, sizeof x);
  };
  if (energy != nullptr) {
    Run<true, Vector16, 16>(w, state, lanes, steps, energy, fill, convert);
  } else {
    Run<false, Vector16, 16>(w, state, lanes, steps, energy, fill, convert);
  }
}

#endif

}  // namespace

KWeighting KWeightingFor(uint32_t rate) {
  KWeighting w{};
  {
    const double k = Prewarped(kShelfHz, rate);
    const double vh = std::pow(10.0, kShelfGainDb / 20.0);
    const double vb = std::pow(vh, kShelfBandwidthPower);
    const double a0 = 1.0 + k / kShelfQ + k * k;
    w.shelf = {(vh + vb * k / kShelfQ + k * k) / a0, 2.0 * (k * k - vh) / a0,
               (vh - vb * k / kShelfQ + k * k) / a0, 2.0 * (k * k - 1.0) / a0,
               (1.0 - k / kShelfQ + k * k) / a0};
  }
  {
    const double k = Prewarped(kHighPassHz, rate);
    const double a0 = 1.0 + k / kHighPassQ + k * k;
    w.highPass = {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / kHighPassQ + k * k) / a0};
  }
  return w;
}

double KWeightingGainDb(const KWeighting& weighting, double hz, uint32_t rate) {
  const std::complex<double> z1 = std::polar(1.0, -2.0 * std::numbers::pi * hz / rate);
  auto response = [&](const Biquad& f) {
    return (f.b0 + f.b1 * z1 + f.b2 * z1 * z1) / (1.0 + f.a1 * z1 + f.a2 * z1 * z1);
  };
  return 20.0 * std::log10(std::abs(response(weighting.shelf) * response(weighting.highPass)));
}

void KWeightLanes(const KWeighting& weighting, KLaneState& state, const LaneFrames& lanes, size_t steps,
                  double* energy) {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  const VectorUnits units = AvailableVectorUnits();
  if (units == VectorUnits::kAvx512) {
    RunWidest(weighting, state, lanes, steps, energy);
    return;
  }
  if (units == VectorUnits::kAvx2) {
    RunWide(weighting, state, lanes, steps, energy);
    return;
  }
#endif
  RunPlain(weighting, state, lanes, steps, energy);
}

}  // namespace audio
