// libFuzzer target: the tag locator steps over sizes that any file may state; whatever span it gives must
// lie inside the file, and the content sniffer must take the bytes of that span. The MPEG part scan walks
// that span: its parts come in order, apart, each inside the span and holding frames.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "audio/audio_tags.h"
#include "audio/content_sniffer.h"
#include "audio/mpeg_segments.h"

namespace {

struct Memory {
  const uint8_t* data;
  size_t size;
};

bool Read(void* context, uint64_t offset, uint8_t* buffer, size_t size) {
  const auto* file = static_cast<const Memory*>(context);
  if (offset > file->size || size > file->size - offset) return false;
  std::memcpy(buffer, file->data + offset, size);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Memory file{data, size};
  const audio::AudioSpan span = audio::LocateAudio(&Read, &file, size);
  if (span.empty()) return 0;
  if (span.end > size || span.begin >= span.end) __builtin_trap();
  audio::SniffAudioContainer(data + span.begin, static_cast<size_t>(span.end - span.begin));
  uint64_t previousEnd = span.begin;
  for (const audio::MpegSegment& part : audio::ScanMpegSegments(&Read, &file, span)) {
    if (part.begin < previousEnd || part.end <= part.begin || part.end > span.end) __builtin_trap();
    if (part.frames == 0 || part.samples == 0) __builtin_trap();
    previousEnd = part.end;
  }
  return 0;
}
