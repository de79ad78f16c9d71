#include "audio/audio_tags.h"

#include <algorithm>
#include <cstring>

namespace audio {
namespace {

// A file with more ID3v2 tags in a row than this is damaged; what follows them is searched no further.
constexpr int kMaxLeadingTags = 16;

uint64_t Decimal(const uint8_t* p, size_t n) {
  uint64_t v = 0;
  for (size_t i = 0; i < n; ++i) {
    if (p[i] < '0' || p[i] > '9') return UINT64_MAX;
    v = v * 10 + (p[i] - '0');
  }
  return v;
}

uint32_t LittleEndian32(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

}  // namespace

uint64_t Id3v2TagBytes(const uint8_t* p, size_t size) {
  if (p == nullptr || size < 10 || std::memcmp(p, "ID3", 3) != 0) return 0;
  // Version bytes are never 0xFF; the four size bytes are "synchsafe", seven bits each.
  if (p[3] == 0xFF || p[4] == 0xFF || ((p[6] | p[7] | p[8] | p[9]) & 0x80)) return 0;
  const uint64_t body = (uint64_t{p[6]} << 21) | (uint64_t{p[7]} << 14) | (uint64_t{p[8]} << 7) | p[9];
  const bool footer = p[3] >= 4 && (p[5] & 0x10);
  return 10 + body + (footer ? 10 : 0);
}

uint64_t TrailingTagBytes(const uint8_t* tail, size_t size, uint64_t fileSize) {
  if (tail == nullptr || size > fileSize) return 0;
  // `end` counts the bytes of `tail` still in front of the tags found so far.
  size_t end = size;
  uint64_t tags = 0;
  if (end >= 128 && std::memcmp(tail + end - 128, "TAG", 3) == 0) {
    end -= 128;
    tags += 128;
  }
  // Lyrics3 v2: its size as six digits, then "LYRICS200", just before the ID3v1 tag.
  if (end >= 15 && std::memcmp(tail + end - 9, "LYRICS200", 9) == 0) {
    const uint64_t lyrics = Decimal(tail + end - 15, 6);
    if (lyrics != UINT64_MAX && tags + lyrics + 15 <= fileSize) return tags + lyrics + 15;
  }
  // APEv2 footer: "APETAGEX", version, size of items and footer, item count, flags; bit 31 of the flags
  // says a 32-byte header precedes the items.
  if (end >= 32 && std::memcmp(tail + end - 32, "APETAGEX", 8) == 0) {
    const uint8_t* footer = tail + end - 32;
    const uint64_t bytes =
        LittleEndian32(footer + 12) + ((LittleEndian32(footer + 20) & 0x80000000u) ? 32 : 0);
    if (bytes >= 32 && tags + bytes <= fileSize) tags += bytes;
  }
  return tags;
}

AudioSpan LocateAudio(ReadBytesFn read, void* context, uint64_t fileSize) {
  AudioSpan span;
  uint8_t header[10];
  for (int i = 0; i < kMaxLeadingTags && span.begin + sizeof header <= fileSize; ++i) {
    if (!read(context, span.begin, header, sizeof header)) break;
    const uint64_t tag = Id3v2TagBytes(header, sizeof header);
    if (tag == 0) break;
    if (tag > fileSize - span.begin) return {};  // the tag claims more than the file holds
    span.begin += tag;
  }
  span.end = fileSize;
  uint8_t tail[kTailBytes];
  const auto tailSize = static_cast<size_t>(std::min<uint64_t>(fileSize - span.begin, kTailBytes));
  if (tailSize > 0 && read(context, fileSize - tailSize, tail, tailSize)) {
    // Only the bytes behind the leading tags are looked at: a short file's ID3v2 tag is no trailer.
    const uint64_t trailing = TrailingTagBytes(tail, tailSize, fileSize - span.begin);
    span.end = fileSize - trailing;
  }
  if (span.empty()) return {};
  return span;
}

}  // namespace audio
