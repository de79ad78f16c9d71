#pragma once
// Which of the processor's vector units the measuring code may use: chosen when it runs, since the program
// is built for every x86 processor (its 32-bit build not even for SSE2) and the wider units make a
// measurement several times cheaper where they are.
namespace audio {

enum class VectorUnits { kPlain, kSse2, kAvx2, kAvx512 };

// The widest the processor has (AVX2 counts only with FMA, AVX-512 only with FMA and its BW and VL parts),
// no wider than the limit of LimitVectorUnits.
VectorUnits AvailableVectorUnits();
// For tests of each path: no wider than `widest` from now on (kAvx512: whatever the processor has).
void LimitVectorUnits(VectorUnits widest);

}  // namespace audio
