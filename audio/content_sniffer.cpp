#include "audio/content_sniffer.h"

#include <cstring>

#include "audio/mpeg_frame_header.h"

namespace audio {
namespace {

constexpr uint8_t kAsfHeaderGuid[16] = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                        0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
// MPEG audio frames are searched for this far past the tags, for files with padding or junk up front.
constexpr size_t kMpegSearchBytes = 4096;

bool StartsWith(const uint8_t* p, size_t size, const char* text) {
  const size_t n = std::strlen(text);
  return size >= n && std::memcmp(p, text, n) == 0;
}

// Length in bytes of the MPEG audio frame whose header starts at p, or 0 when p holds no valid header.
size_t MpegFrameLength(const uint8_t* p) {
  MpegFrameHeader header;
  return ReadMpegFrameHeader(p, &header) ? header.length : 0;
}

// Length of the ADTS (AAC) frame at p, or 0.
size_t AdtsFrameLength(const uint8_t* p, size_t size) {
  if (size < 7 || p[0] != 0xFF || (p[1] & 0xF6) != 0xF0) return 0;
  if (((p[2] >> 2) & 0x0F) >= 13) return 0;
  const size_t length = ((p[3] & 3u) << 11) | (size_t{p[4]} << 3) | (p[5] >> 5);
  return length >= 7 ? length : 0;
}

// A frame header counts when the next one follows where its length says (a lone 0xFFE bit pattern in other
// data rarely does), or when the bytes at hand end before the next header.
template <typename LengthFn>
bool FramesChain(const uint8_t* head, size_t size, size_t pos, LengthFn length) {
  const size_t first = length(head + pos, size - pos);
  if (first == 0) return false;
  const size_t next = pos + first;
  if (next + 4 > size) return true;
  return length(head + next, size - next) != 0;
}

size_t SkipId3(const uint8_t* head, size_t size) {
  size_t pos = 0;
  // Files with several ID3v2 tags in a row exist.
  while (pos + 10 <= size && std::memcmp(head + pos, "ID3", 3) == 0) {
    const uint8_t* h = head + pos;
    if ((h[6] | h[7] | h[8] | h[9]) & 0x80) break;
    const size_t tagSize = (size_t{h[6]} << 21) | (size_t{h[7]} << 14) | (size_t{h[8]} << 7) | h[9];
    pos += 10 + tagSize + ((h[5] & 0x10) ? 10 : 0);
  }
  return pos;
}

}  // namespace

AudioContainer SniffAudioContainer(const uint8_t* head, size_t size) {
  if (head == nullptr || size < 4) return AudioContainer::kUnknown;
  if (size >= 12 && (StartsWith(head, size, "RIFF") || StartsWith(head, size, "RF64")) &&
      std::memcmp(head + 8, "WAVE", 4) == 0)
    return AudioContainer::kWave;
  if (size >= 16 && std::memcmp(head, kAsfHeaderGuid, 16) == 0) return AudioContainer::kAsf;
  if (size >= 12 && std::memcmp(head + 4, "ftyp", 4) == 0) return AudioContainer::kMp4;
  if (StartsWith(head, size, "OggS")) return AudioContainer::kOgg;
  if (StartsWith(head, size, "#!AMR")) return AudioContainer::kAmr;

  const size_t start = SkipId3(head, size);
  if (start >= size) return AudioContainer::kUnknown;
  if (StartsWith(head + start, size - start, "fLaC")) return AudioContainer::kFlac;
  const size_t end = size - start > kMpegSearchBytes ? start + kMpegSearchBytes : size;
  for (size_t pos = start; pos + 4 <= end; ++pos) {
    if (head[pos] != 0xFF) continue;
    if (FramesChain(head, size, pos,
                    [](const uint8_t* p, size_t n) { return n >= 4 ? MpegFrameLength(p) : 0; }))
      return AudioContainer::kMpegAudio;
    if (FramesChain(head, size, pos, AdtsFrameLength)) return AudioContainer::kAdts;
  }
  return AudioContainer::kUnknown;
}

const char* ContainerExtension(AudioContainer container) {
  switch (container) {
    case AudioContainer::kWave:
      return ".wav";
    case AudioContainer::kMpegAudio:
      return ".mp3";
    case AudioContainer::kAdts:
      return ".aac";
    case AudioContainer::kFlac:
      return ".flac";
    case AudioContainer::kAsf:
      return ".wma";
    case AudioContainer::kMp4:
      return ".m4a";
    case AudioContainer::kOgg:
      return ".ogg";
    case AudioContainer::kAmr:
      return ".amr";
    case AudioContainer::kUnknown:
      break;
  }
  return "";
}

const char* ContainerMimeType(AudioContainer container) {
  switch (container) {
    case AudioContainer::kWave:
      return "audio/wav";
    case AudioContainer::kMpegAudio:
      return "audio/mpeg";
    case AudioContainer::kAdts:
      return "audio/aac";
    case AudioContainer::kFlac:
      return "audio/flac";
    case AudioContainer::kAsf:
      return "audio/x-ms-wma";
    case AudioContainer::kMp4:
      return "audio/mp4";
    case AudioContainer::kOgg:
      return "audio/ogg";
    case AudioContainer::kAmr:
      return "audio/amr";
    case AudioContainer::kUnknown:
      break;
  }
  return "";
}

}  // namespace audio
