// libFuzzer target: the tag locator steps over sizes that any file may state; whatever span it gives must
// lie inside the file, and the content sniffer must take the bytes of that span.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "audio/audio_tags.h"
#include "audio/content_sniffer.h"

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
  return 0;
}
