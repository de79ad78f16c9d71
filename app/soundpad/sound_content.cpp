#include "app/soundpad/sound_content.h"

#include <algorithm>
#include <vector>

#include "audio/content_sniffer.h"

namespace soundpad {
namespace {

// As many bytes as the engine reads to tell the container (MPEG audio is recognised by frames in a row).
constexpr uint64_t kHeadBytes = 64 * 1024;

}  // namespace

bool HoldsKnownAudio(audio::ReadBytesFn read, void* context, uint64_t fileSize) {
  if (fileSize == 0) return false;
  const audio::AudioSpan span = audio::LocateAudio(read, context, fileSize);
  if (span.empty()) return false;
  std::vector<uint8_t> head(static_cast<size_t>(std::min(span.end - span.begin, kHeadBytes)));
  if (!read(context, span.begin, head.data(), head.size())) return false;
  return audio::SniffAudioContainer(head.data(), head.size()) != audio::AudioContainer::kUnknown;
}

}  // namespace soundpad
