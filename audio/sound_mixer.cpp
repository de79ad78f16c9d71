/*
 * Converts 16-bit samples to float and adds them to what the output already holds, so several
 * sounds can share one buffer. MixSound limits the run to what is left of the sound and derives
 * the gain step; MixSamples does the adding.
 */
#include "audio/sound_mixer.h"

#include <algorithm>

namespace audio {

float MixSamples(const int16_t* src, int channels, size_t count, float gain, float step, float* out,
                 int outChannels) {
  constexpr float kScale = 1.0f / 32768.0f;
  for (size_t f = 0; f < count; ++f, gain += step, out += outChannels) {
    const float g = gain * kScale;
    if (channels == 1) {
      const float v = src[f] * g;
      out[0] += v;
      if (outChannels > 1) out[1] += v;
    } else {
      const float l = src[2 * f] * g;
      const float r = src[2 * f + 1] * g;
      if (outChannels > 1) {
        out[0] += l;
        out[1] += r;
      } else {
        out[0] += 0.5f * (l + r);
      }
    }
  }
  return gain;
}

size_t MixSound(const PcmSound& sound, size_t position, float startGain, float endGain, float* out,
                size_t frames, int outChannels) {
  const size_t total = sound.Frames();
  if (position >= total || outChannels < 1 || frames == 0) return 0;
  const size_t count = std::min(frames, total - position);
  // Divided by the frames asked for, not by count: a ramp from 0 to 1 over 480 frames stops at
  // 0.25 when only 120 are left.
  const float step = (endGain - startGain) / static_cast<float>(frames);
  MixSamples(sound.samples.data() + position * sound.channels, sound.channels, count, startGain, step, out,
             outChannels);
  return count;
}

}  // namespace audio
