#pragma once
// A stream as the render thread sees it. The GUI thread changes a voice only through its atomics (play,
// stop, restart, volume); the render thread alone moves its position. Voices reach the render thread in
// immutable lists that are swapped, never edited (wasapi_output.h).
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/decoded_sound.h"
#include "audio/file_stamp.h"
#include "audio/pcm_sound.h"

namespace audio {

struct Voice {
  Voice(uint32_t handleIn, std::shared_ptr<const DecodedSound> soundIn)
      : handle(handleIn), sound(std::move(soundIn)), reader(sound->AddReader()) {
    alive.fetch_add(1, std::memory_order_relaxed);
  }
  Voice(uint32_t handleIn, const std::shared_ptr<const PcmSound>& pcm)
      : handle(handleIn), sound(DecodedSound::FromPcm(*pcm)), reader(sound->AddReader()) {
    alive.fetch_add(1, std::memory_order_relaxed);
  }
  ~Voice() {
    sound->RemoveReader(reader);
    alive.fetch_sub(1, std::memory_order_relaxed);
  }
  Voice(const Voice&) = delete;
  Voice& operator=(const Voice&) = delete;

  // Voices in existence in the process, for tests and measurements.
  static inline std::atomic<int64_t> alive{0};

  const uint32_t handle;
  const std::shared_ptr<const DecodedSound> sound;  // at the device's rate, perhaps still decoding
  const int reader;  // the voice's place among the sound's readers (decoded_sound.h), -1 without one

  std::atomic<float> volume{1.0f};  // what the mix applies: the caller's volume times the stream's gain
  std::atomic<bool> playing{false};
  std::atomic<uint32_t> restarts{0};  // each increment asks for a start from the first frame
  // A play held back until the caller's next call has landed (its volume, normally), or until this time
  // (in the clock the renderer is given) has passed; 0 when nothing is held.
  std::atomic<int64_t> holdUntil{0};
  // When the first frame of the latest start from the beginning leaves the device (in the renderer's
  // clock), once the render thread has written it; 0 before. A second output lines its start up with it.
  std::atomic<int64_t> firstHeardAt{0};

  // The engine's side, under its lock: the caller's volume and the stream's own gain, whose product is
  // `volume`, and the file the stream plays.
  float level = 1.0f;
  float gain = 1.0f;
  FileStamp file;

  // Render thread only.
  uint32_t restartsSeen = 0;
  uint64_t position = 0;        // 64-bit: a long sound at a high rate passes 2^32 frames
  float appliedVolume = -1.0f;  // the gain at the end of the last buffer; negative before the first one
};

using VoiceList = std::vector<std::shared_ptr<Voice>>;

// The GUI thread's side of a restart: the request is counted before `playing` is raised, so the render
// thread, which reads `playing` first, never plays on from the old position.
// A restart also parks the voice's reader at once: until the render thread has played the new start, the
// position it left must not hold a long sound's window there (an output that is lost plays it never).
inline void RequestPlay(Voice& voice, bool restart) {
  if (restart) {
    voice.sound->ParkReader(voice.reader);
    voice.firstHeardAt.store(0, std::memory_order_relaxed);
    voice.restarts.fetch_add(1, std::memory_order_release);
  }
  voice.playing.store(true, std::memory_order_release);
}

// The same, held back: the voice joins the mix once ReleaseHold is called or `until` has passed.
inline void RequestHeldPlay(Voice& voice, bool restart, int64_t until) {
  voice.holdUntil.store(until, std::memory_order_release);
  RequestPlay(voice, restart);
}

// The voice's output lets go of it (the output was lost, closed or replaced, or the stream freed): its
// reader holds no lead from now on.
inline void LetGo(const Voice& voice) { voice.sound->ParkReader(voice.reader); }

// Lets a held play join the mix, with whatever volume was stored before this call.
inline void ReleaseHold(Voice& voice) { voice.holdUntil.store(0, std::memory_order_release); }

// Voices whose first frame went into the current buffer; at most this many are reported per buffer.
struct StartedVoices {
  static constexpr int kCapacity = 16;
  uint32_t handles[kCapacity];
  int count = 0;
};

// Whether a voice of the list plays or is about to (a restart not yet taken, frames still decoding). Render
// thread only.
bool AnyVoiceSounding(const VoiceList& voices);

// Mixes every playing voice into `out` (`frames` frames of `channels` floats, cleared here first) and
// advances their positions. A voice that reaches the end of what has been decoded so far waits there for
// the decoder. Returns whether any voice added sound.
// `now` is the clock that holds are measured in; a voice held past `now` is left out (and not moved).
// `heardAt`, when known (not 0), is when the first frame of `out` leaves the device, in the same clock; a
// voice that starts in this buffer keeps it as its firstHeardAt.
bool RenderVoices(const VoiceList& voices, float* out, size_t frames, int channels, StartedVoices* started,
                  int64_t now = 0, int64_t heardAt = 0);

}  // namespace audio
