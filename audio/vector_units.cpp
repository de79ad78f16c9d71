/*
 * Settles which vector units may be used by taking the narrower of two values: what the processor
 * reports, asked once per process, and a process-wide limit that can change between calls.
 */
#include "audio/vector_units.h"

#include <atomic>

namespace audio {
namespace {

std::atomic<int> gLimit{static_cast<int>(VectorUnits::kAvx512)};

VectorUnits ProcessorUnits() {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  __builtin_cpu_init();
  // The 16-bit and the narrower forms of the 512-bit instructions too: the true peak's search uses them.
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
      __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("fma"))
    return VectorUnits::kAvx512;
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) return VectorUnits::kAvx2;
  if (__builtin_cpu_supports("sse2")) return VectorUnits::kSse2;
#endif
  return VectorUnits::kPlain;
}

}  // namespace

VectorUnits AvailableVectorUnits() {
  static const VectorUnits processor = ProcessorUnits();
  const auto limit = static_cast<VectorUnits>(gLimit.load(std::memory_order_relaxed));
  // The enumerators run from narrowest to widest, so the smaller is the narrower: kAvx2 found
  // under a limit of kAvx512 gives kAvx2, under kSse2 gives kSse2.
  return processor < limit ? processor : limit;
}

void LimitVectorUnits(VectorUnits widest) {
  gLimit.store(static_cast<int>(widest), std::memory_order_relaxed);
}

}  // namespace audio
