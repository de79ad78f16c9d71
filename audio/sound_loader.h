#pragma once
// From a file path to a sound ready to mix at the device's rate: identify the file, look in the cache,
// else sniff its content, decode (own WAVE reader first, Media Foundation for the rest) and convert.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "audio/pcm_sound.h"
#include "audio/sound_cache.h"

namespace audio {

// How a newly decoded sound enters the cache: a sound about to play makes room for itself; one loaded ahead
// of need is kept only where there is room left.
enum class CacheEntry { kMakeRoom, kOnlyIfRoom };

// Null for an empty path, a folder, a missing, empty or unreadable file and content that is no audio the
// system can decode. `cache` is used under `cacheLock`; decoding runs outside it, so any thread may call
// this.
std::shared_ptr<const PcmSound> LoadSound(const std::wstring& path, uint32_t rate, SoundCache& cache,
                                          std::mutex& cacheLock, CacheEntry entry = CacheEntry::kMakeRoom);

}  // namespace audio
