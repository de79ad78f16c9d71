#pragma once
// Reader of uncompressed WAVE files: 8-, 16-, 24- and 32-bit integer and 32/64-bit float samples, any
// channel count, plain and WAVE_FORMAT_EXTENSIBLE headers. Compressed WAVE files (ADPCM, MP3 in WAVE, ...)
// are refused here and left to the system's decoders.
//
// Headers written by streaming tools often carry a RIFF or data size that is 0 or larger than the file;
// the reader trusts the bytes it has over the sizes it is told, so a truncated file plays what it holds.
#include <cstddef>
#include <cstdint>

#include "audio/pcm_sound.h"

namespace audio {

struct WavFormat {
  bool isFloat = false;
  uint16_t channels = 0;
  uint32_t rate = 0;
  uint16_t bitsPerSample = 0;  // container bits: 8, 16, 24, 32 or 64
  uint16_t blockAlign = 0;
  uint32_t speakerMask = 0;
  uint64_t dataOffset = 0;  // from the start of the file
  uint64_t dataSize = 0;    // clamped to the file's size
};

// Finds the format and the sample data of a WAVE file. `head` holds the first `headSize` bytes of a file of
// `fileSize` bytes; chunk headers must lie within `head`, the sample data may lie beyond it.
bool ReadWavHeader(const uint8_t* head, size_t headSize, uint64_t fileSize, WavFormat* format);

// Decodes whole frames of `data` (the bytes at format.dataOffset) into `sound`, at most `maxFrames`.
// Fails when no complete frame is there.
bool DecodeWavData(const WavFormat& format, const uint8_t* data, size_t size, uint64_t maxFrames,
                   PcmSound* sound);

// The same for the sample data read piece by piece: appends the whole frames of `data` (which must start at
// a frame boundary) to `sound` until it holds `maxFrames`. The first call sets the sound's rate and channels.
// Returns the frames appended.
size_t AppendWavData(const WavFormat& format, const uint8_t* data, size_t size, uint64_t maxFrames,
                     PcmSound* sound);

// Both steps over a whole file in memory, capped at kMaxSoundSeconds.
bool DecodeWavFile(const uint8_t* file, size_t size, PcmSound* sound);

}  // namespace audio
