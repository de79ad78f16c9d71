#pragma once
// A sound at the device's rate that may still be decoding: the decoder appends frames behind the playing
// position while voices read the frames already there. Frames live in fixed blocks that never move once
// written, so a reader needs no lock, only the count of frames published.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

#include "audio/pcm_sound.h"

namespace audio {

class DecodedSound {
 public:
  // Frames per block: about 0.7 s at 48 kHz, 128 KB in stereo.
  static constexpr size_t kBlockFrames = size_t{1} << 15;

  // A sound of at most `maxFrames` frames at `rateIn`; its channel count (1 or 2) is set by the writer.
  DecodedSound(uint32_t rateIn, uint64_t maxFrames);
  DecodedSound(const DecodedSound&) = delete;
  DecodedSound& operator=(const DecodedSound&) = delete;

  // A complete sound holding the frames of `pcm`.
  static std::shared_ptr<DecodedSound> FromPcm(const PcmSound& pcm);

  const uint32_t rate;
  uint16_t Channels() const { return channels_; }

  // Writer side, one thread. SetChannels comes before the first Append. Append takes frames until the
  // sound holds its maximum and returns how many it took (throws std::bad_alloc when memory runs out).
  void SetChannels(uint16_t channels) { channels_ = channels; }
  size_t Append(const int16_t* samples, size_t frames);
  bool Full() const { return written_ >= maxFrames_; }
  // No more frames will come: the decode ended, broke or was given up.
  void Finish();

  // Reader side, any thread. Frames() counts the frames published so far; Complete() says no more follow.
  size_t Frames() const { return frames_.load(std::memory_order_acquire); }
  bool Complete() const { return complete_.load(std::memory_order_acquire); }
  // The published samples from frame `from` on that lie in one piece of memory, at most `wanted` frames.
  const int16_t* Run(size_t from, size_t wanted, size_t* count) const;
  size_t Bytes() const { return Frames() * channels_ * sizeof(int16_t); }
  // Waits until at least `frames` frames are published or the sound is complete; returns Frames().
  size_t WaitForFrames(size_t frames) const;
  void WaitUntilComplete() const;
  // Someone plays the sound while it decodes: the decoder must keep ahead of the playing position (a
  // decode begun ahead of need may run at a low priority until then).
  void MarkPlayed() const { played_.store(true, std::memory_order_release); }
  bool Played() const { return played_.load(std::memory_order_acquire); }
  // A copy of the frames published so far.
  PcmSound ToPcm() const;

 private:
  void Publish(size_t frames, bool complete);

  const uint64_t maxFrames_;
  const size_t blockCount_;
  uint16_t channels_ = 1;
  std::unique_ptr<std::unique_ptr<int16_t[]>[]> blocks_;  // blockCount_ slots, filled in order
  size_t written_ = 0;                                    // writer's count
  std::atomic<size_t> frames_{0};
  std::atomic<bool> complete_{false};
  mutable std::atomic<bool> played_{false};
  mutable std::mutex waitLock_;
  mutable std::condition_variable progress_;
};

}  // namespace audio
