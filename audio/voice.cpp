/*
 * Mixes a list of voices into one output buffer and tells whether any of them still has something
 * to play. For a playing voice whose hold is over, a pending restart is taken first, then the
 * volume is read, then frames are mixed run by run between BeginRead and EndRead. Both functions
 * compare the restart counter with restartsSeen, but only the mixing one takes the restart.
 */
#include "audio/voice.h"

#include <algorithm>

#include "audio/sound_mixer.h"

namespace audio {

bool AnyVoiceSounding(const VoiceList& voices) {
  for (const auto& voice : voices) {
    if (!voice->playing.load(std::memory_order_acquire)) continue;
    if (voice->restarts.load(std::memory_order_acquire) != voice->restartsSeen) return true;
    if (voice->position < voice->sound->Frames() || !voice->sound->Complete()) return true;
  }
  return false;
}

bool RenderVoices(const VoiceList& voices, float* out, size_t frames, int channels, StartedVoices* started,
                  int64_t now, int64_t heardAt) {
  std::fill(out, out + frames * channels, 0.0f);
  bool audible = false;
  for (const auto& voice : voices) {
    if (!voice->playing.load(std::memory_order_acquire)) continue;
    // Read before the volume: a hold released after a new volume was stored brings that volume along.
    if (voice->holdUntil.load(std::memory_order_acquire) > now) continue;
    const uint32_t restarts = voice->restarts.load(std::memory_order_acquire);
    if (restarts != voice->restartsSeen) {
      voice->restartsSeen = restarts;
      voice->position = 0;
      // Negative makes the ramp below start at the target, so a restart doesn't glide from the old
      // level.
      voice->appliedVolume = -1.0f;
    }
    const float target = voice->volume.load(std::memory_order_relaxed);
    const float from = voice->appliedVolume < 0 ? target : voice->appliedVolume;
    const DecodedSound& sound = *voice->sound;
    // A long sound frees what its readers have left behind: the voice says where it reads while it mixes.
    uint64_t readableEnd = 0;
    const uint64_t startPosition = sound.BeginRead(voice->reader, voice->position, &readableEnd);
    // Going from 0.2 to 1.0 over 400 frames adds 0.002 per frame.
    const float step = (target - from) / static_cast<float>(frames);
    float gain = from;
    size_t mixed = 0;
    while (mixed < frames && startPosition + mixed < readableEnd) {
      size_t count = 0;
      const size_t wanted =
          static_cast<size_t>(std::min<uint64_t>(frames - mixed, readableEnd - (startPosition + mixed)));
      const int16_t* run = sound.Run(startPosition + mixed, wanted, &count);
      if (count == 0) break;
      gain = MixSamples(run, sound.Channels(), count, gain, step, out + mixed * channels, channels);
      mixed += count;
    }
    voice->position = startPosition + mixed;
    sound.EndRead(voice->reader, voice->position);
    if (mixed == 0) continue;
    // A full buffer stores the exact target, so rounding can't build up; one cut short after 100
    // of those 400 frames keeps about 0.4, and the next ramp goes on from there.
    voice->appliedVolume = mixed == frames ? target : gain;
    audible = true;
    // A voice still waiting for its first decoded frame has left the loop above, so its start is
    // reported with the buffer that really holds it.
    if (startPosition == 0 && heardAt != 0) voice->firstHeardAt.store(heardAt, std::memory_order_release);
    if (startPosition == 0 && started != nullptr && started->count < StartedVoices::kCapacity) {
      started->handles[started->count++] = voice->handle;
    }
  }
  return audible;
}

}  // namespace audio
