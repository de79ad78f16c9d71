#include "audio/k_weighting.h"

#include <cmath>
#include <complex>
#include <cstring>
#include <numbers>

#include "audio/vector_units.h"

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

// Direct form: each filter keeps its last two inputs and outputs. A new output waits on the one before it
// through a single multiply-add, the shortest chain a second-order filter can have.
// `Vector` holds kWidth lanes; kKLanes / kWidth groups run side by side.
template <bool kSum, typename Vector, typename Samples, int kWidth>
inline __attribute__((always_inline)) void Run(const KWeighting& w, KLaneState& state, const int16_t* samples,
                                               size_t steps, double* energy) {
  // No vector crosses a call: the wide and the plain code pass them differently.
  const Vector none = {};
  const Vector b0 = none + static_cast<float>(w.shelf.b0), b1 = none + static_cast<float>(w.shelf.b1),
               b2 = none + static_cast<float>(w.shelf.b2);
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
  for (size_t t = 0; t < steps; ++t) {
    for (int g = 0; g < kGroups; ++g) {
      Samples raw;
      std::memcpy(&raw, samples + t * kKLanes + g * kWidth, sizeof raw);
      const Vector x = __builtin_convertvector(raw, Vector);
      const Vector y = (b0 * x + b1 * x1[g] + b2 * x2[g] - a2 * y2[g]) - a1 * y1[g];
      // The high pass's numerator is 1, -2, 1.
      const Vector z = ((y - y1[g]) - (y1[g] - y2[g]) - c2 * z2[g]) - c1 * z1[g];
      x2[g] = x1[g];
      x1[g] = x;
      y2[g] = y1[g];
      y1[g] = y;
      z2[g] = z1[g];
      z1[g] = z;
      if constexpr (kSum) sum[g] += z * z;
    }
  }
  std::memcpy(state.x1, x1, sizeof x1);
  std::memcpy(state.x2, x2, sizeof x2);
  std::memcpy(state.y1, y1, sizeof y1);
  std::memcpy(state.y2, y2, sizeof y2);
  std::memcpy(state.z1, z1, sizeof z1);
  std::memcpy(state.z2, z2, sizeof z2);
  if constexpr (kSum)
    for (int lane = 0; lane < kKLanes; ++lane) energy[lane] += sum[lane / kWidth][lane % kWidth];
}

void RunPlain(const KWeighting& w, KLaneState& state, const int16_t* samples, size_t steps, double* energy) {
  if (energy != nullptr) {
    Run<true, Vector8, Samples8, 8>(w, state, samples, steps, energy);
  } else {
    Run<false, Vector8, Samples8, 8>(w, state, samples, steps, energy);
  }
}

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
// The same with eight floats to an instruction. The stack is realigned on entry: a thread's stack on 32-bit
// Windows is only sure to be 4-byte aligned.
__attribute__((target("avx2,fma"), force_align_arg_pointer)) void RunWide(const KWeighting& w,
                                                                          KLaneState& state,
                                                                          const int16_t* samples,
                                                                          size_t steps, double* energy) {
  if (energy != nullptr) {
    Run<true, Vector8, Samples8, 8>(w, state, samples, steps, energy);
  } else {
    Run<false, Vector8, Samples8, 8>(w, state, samples, steps, energy);
  }
}

// Sixteen floats to an instruction, where the processor has them.
__attribute__((target("avx512f,fma"), force_align_arg_pointer)) void RunWidest(const KWeighting& w,
                                                                               KLaneState& state,
                                                                               const int16_t* samples,
                                                                               size_t steps, double* energy) {
  if (energy != nullptr) {
    Run<true, Vector16, Samples16, 16>(w, state, samples, steps, energy);
  } else {
    Run<false, Vector16, Samples16, 16>(w, state, samples, steps, energy);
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

void KWeightLanes(const KWeighting& weighting, KLaneState& state, const int16_t* samples, size_t steps,
                  double* energy) {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  const VectorUnits units = AvailableVectorUnits();
  if (units == VectorUnits::kAvx512) {
    RunWidest(weighting, state, samples, steps, energy);
    return;
  }
  if (units == VectorUnits::kAvx2) {
    RunWide(weighting, state, samples, steps, energy);
    return;
  }
#endif
  RunPlain(weighting, state, samples, steps, energy);
}

}  // namespace audio
