#pragma once
// A decoded sound as the mixer consumes it. Sounds are kept as 16-bit samples in one or two channels:
// half the memory of float, and a source never carries more than 16 bits the ear would miss on a sound
// effect. Layouts with more channels are folded down while decoding (channel_fold.h).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace audio {

struct PcmSound {
  uint32_t rate = 0;
  uint16_t channels = 0;  // 1 or 2
  std::vector<int16_t> samples;

  size_t Frames() const { return channels ? samples.size() / channels : 0; }
  size_t Bytes() const { return samples.size() * sizeof(int16_t); }
};

// A sound is kept whole in memory, to be played again at once, up to this much playing time; at rates above
// 48 kHz the limit in samples below comes first (128 MB of stereo samples, about 5 minutes at 96 kHz).
// Longer files play to their end all the same, through a window of decoded frames (decoded_sound.h), so a
// huge file cannot exhaust the memory of a 32-bit process.
inline constexpr uint32_t kMaxSoundSeconds = 600;
inline constexpr uint64_t kMaxSoundFrames = uint64_t{1} << 25;
// Sample rates outside this range are rejected as damaged headers.
inline constexpr uint32_t kMinRate = 1000;
inline constexpr uint32_t kMaxRate = 768000;

inline uint64_t MaxFramesAt(uint32_t rate) {
  const uint64_t byTime = uint64_t{rate} * kMaxSoundSeconds;
  return byTime < kMaxSoundFrames ? byTime : kMaxSoundFrames;
}

}  // namespace audio
