#include "audio/voice.h"

#include <algorithm>

#include "audio/sound_mixer.h"

namespace audio {

bool AnyVoiceSounding(const VoiceList& voices) {
  for (const auto& voice : voices) {
    if (!voice->playing.load(std::memory_order_acquire)) continue;
    if (voice->restarts.load(std::memory_order_acquire) != voice->restartsSeen) return true;
    if (voice->position < voice->sound->Frames()) return true;
  }
  return false;
}

bool RenderVoices(const VoiceList& voices, float* out, size_t frames, int channels, StartedVoices* started) {
  std::fill(out, out + frames * channels, 0.0f);
  bool audible = false;
  for (const auto& voice : voices) {
    if (!voice->playing.load(std::memory_order_acquire)) continue;
    const uint32_t restarts = voice->restarts.load(std::memory_order_acquire);
    if (restarts != voice->restartsSeen) {
      voice->restartsSeen = restarts;
      voice->position = 0;
      voice->appliedVolume = -1.0f;
    }
    const float target = voice->volume.load(std::memory_order_relaxed);
    const float from = voice->appliedVolume < 0 ? target : voice->appliedVolume;
    const size_t startPosition = voice->position;
    const size_t mixed = MixSound(*voice->sound, startPosition, from, target, out, frames, channels);
    if (mixed == 0) continue;
    voice->position += mixed;
    voice->appliedVolume = target;
    audible = true;
    if (startPosition == 0 && started != nullptr && started->count < StartedVoices::kCapacity) {
      started->handles[started->count++] = voice->handle;
    }
  }
  return audible;
}

}  // namespace audio
