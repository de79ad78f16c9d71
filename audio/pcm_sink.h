#pragma once
// Where a decoder puts what it decodes, piece by piece, so that a long file is played from its first
// pieces while the rest is still being decoded.
#include <cstddef>
#include <cstdint>

namespace audio {

class PcmSink {
 public:
  virtual ~PcmSink() = default;
  // The decoded format, before the first frames: 16-bit samples, 1 or 2 channels. Called again when the
  // format changes inside the file (two MP3s joined, the rate an AAC decoder finds in its first frame): the
  // frames after it are in the new format. False: stop decoding.
  virtual bool Begin(uint32_t rate, int channels) = 0;
  // `frames` more frames. False: enough (the sound is full, or nobody wants it any more).
  virtual bool Add(const int16_t* samples, size_t frames) = 0;
  // The decoder reached the end of the audio, or the length cap: every frame there was has been added. A
  // decode that broke off (a read error, a damaged stream, a stop) ends without it.
  virtual void End() {}
};

}  // namespace audio
