#include "audio/mpeg_frame_header.h"

#include <cstring>

namespace audio {

bool ReadMpegFrameHeader(const uint8_t* p, MpegFrameHeader* header) {
  if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return false;
  const int version = (p[1] >> 3) & 3;    // 0: 2.5, 2: 2, 3: 1
  const int layerBits = (p[1] >> 1) & 3;  // 1: III, 2: II, 3: I
  const int bitrateIndex = p[2] >> 4;
  const int rateIndex = (p[2] >> 2) & 3;
  const int padding = (p[2] >> 1) & 1;
  if (version == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
    return false;
  static constexpr uint32_t kBitratesV1[3][15] = {
      {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},       // layer III
      {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},      // layer II
      {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448}};  // layer I
  static constexpr uint32_t kBitratesV2[2][15] = {
      {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},        // layers II and III
      {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256}};  // layer I
  static constexpr uint32_t kRates[4][3] = {
      {11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};
  MpegFrameHeader h;
  h.layer = 4 - layerBits;
  h.mpeg1 = version == 3;
  h.kbps =
      h.mpeg1 ? kBitratesV1[layerBits - 1][bitrateIndex] : kBitratesV2[layerBits == 3 ? 1 : 0][bitrateIndex];
  h.rate = kRates[version][rateIndex];
  h.channels = ((p[3] >> 6) & 3) == 3 ? 1 : 2;
  h.crc = (p[1] & 1) == 0;
  if (h.layer == 1) {
    h.length = (12 * h.kbps * 1000 / h.rate + padding) * 4;
    h.samples = 384;
  } else {
    // Layer III of MPEG 2 and 2.5 holds half the samples of MPEG 1 in a frame, and so half the bytes.
    const bool half = h.layer == 3 && !h.mpeg1;
    h.length = (half ? 72 : 144) * h.kbps * 1000 / h.rate + padding;
    h.samples = half ? 576 : 1152;
  }
  *header = h;
  return true;
}

bool IsInformationFrame(const uint8_t* p, size_t size, const MpegFrameHeader& header) {
  if (header.layer != 3) return false;
  // The tag follows the side information, whose size depends on the version and the channels.
  const size_t sideInfo = header.mpeg1 ? (header.channels == 1 ? 17 : 32) : (header.channels == 1 ? 9 : 17);
  const size_t xing = 4 + (header.crc ? 2 : 0) + sideInfo;
  if (xing + 4 <= size && (std::memcmp(p + xing, "Xing", 4) == 0 || std::memcmp(p + xing, "Info", 4) == 0))
    return true;
  constexpr size_t kVbri = 4 + 32;  // always here, whatever the version and channels
  return kVbri + 4 <= size && std::memcmp(p + kVbri, "VBRI", 4) == 0;
}

}  // namespace audio
