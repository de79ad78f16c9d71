#include "audio/sound_mixer.h"

#include <algorithm>

namespace audio {

size_t MixSound(const PcmSound& sound, size_t position, float startGain, float endGain, float* out,
                size_t frames, int outChannels) {
  const size_t total = sound.Frames();
  if (position >= total || outChannels < 1 || frames == 0) return 0;
  const size_t count = std::min(frames, total - position);
  constexpr float kScale = 1.0f / 32768.0f;
  const float step = (endGain - startGain) / static_cast<float>(frames);
  float gain = startGain;
  const int16_t* src = sound.samples.data() + position * sound.channels;
  for (size_t f = 0; f < count; ++f, gain += step, out += outChannels) {
    const float g = gain * kScale;
    if (sound.channels == 1) {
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
  return count;
}

}  // namespace audio
