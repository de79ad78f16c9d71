#pragma once
// Sample-rate conversion of decoded sounds to the output device's rate. Windows 7's Source Reader (and
// Wine's) hands out the file's own rate, and shared-mode output takes only the device's, so the engine
// converts every sound once, when it is created.
#include <cstdint>

#include "audio/pcm_sound.h"

namespace audio {

// Band-limited (windowed-sinc) conversion of `in` to `outRate`; the result keeps the channel count and the
// playing time (frames scale by outRate / in.rate). A sound already at `outRate` is copied.
// Fails on a rate outside kMinRate..kMaxRate.
bool Resample(const PcmSound& in, uint32_t outRate, PcmSound* out);

}  // namespace audio
