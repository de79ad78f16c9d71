#pragma once
// Adds a sound into the output buffer of the device: the one place samples meet the volume.
#include <cstddef>
#include <cstdint>

#include "audio/pcm_sound.h"

namespace audio {

// Adds the frames of `sound` from frame `position` on into `out` (interleaved, `outChannels` per frame,
// `frames` frames), scaled by a gain that moves linearly from `startGain` to `endGain` across `frames`, so a
// volume change lands without a click. A mono sound goes to the first two channels alike; a stereo sound to
// the first two; a mono device gets the average of a stereo sound. Returns the frames added, fewer than
// `frames` when the sound ends.
size_t MixSound(const PcmSound& sound, size_t position, float startGain, float endGain, float* out,
                size_t frames, int outChannels);

// The core of MixSound over `count` frames of `channels` (1 or 2) interleaved samples: the gain starts at
// `gain` and grows by `step` per frame. Returns the gain after the last frame, for the run that follows.
float MixSamples(const int16_t* src, int channels, size_t count, float gain, float step, float* out,
                 int outChannels);

}  // namespace audio
