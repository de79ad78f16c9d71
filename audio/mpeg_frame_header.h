#pragma once
// The four-byte header in front of every MPEG audio frame (layers I to III, MPEG 1, 2 and 2.5): what the
// frame holds and how long it is, so that frames can be found, chained and handed to a decoder.
#include <cstddef>
#include <cstdint>

namespace audio {

struct MpegFrameHeader {
  int layer = 0;         // 1, 2 or 3
  bool mpeg1 = false;    // MPEG 1 (else 2 or 2.5)
  uint32_t rate = 0;     // samples per second
  int channels = 0;      // 1 or 2
  uint32_t kbps = 0;     // bit rate of this frame
  bool crc = false;      // a 16-bit CRC follows the header
  size_t length = 0;     // bytes of the whole frame, header included
  uint32_t samples = 0;  // samples per channel the frame decodes to
};

// Reads the frame header at p (4 bytes). False for bytes that are no valid header: no sync, a reserved
// version, layer, rate or bit rate, or the free-format bit rate (whose frame length the header does not say).
bool ReadMpegFrameHeader(const uint8_t* p, MpegFrameHeader* header);

// The format a decoder is opened for: frames that share it decode with the same decoder state.
struct MpegFormat {
  uint32_t rate = 0;
  int channels = 0;
  int layer = 0;
  bool operator==(const MpegFormat&) const = default;
};

inline MpegFormat FormatOf(const MpegFrameHeader& header) {
  return {header.rate, header.channels, header.layer};
}

// True when the Layer III frame at p (`size` bytes of it at hand) is an encoder's information frame ("Xing",
// "Info" or "VBRI"): a frame of silence that carries the frame count and seek table of its file, no sound.
bool IsInformationFrame(const uint8_t* p, size_t size, const MpegFrameHeader& header);

}  // namespace audio
