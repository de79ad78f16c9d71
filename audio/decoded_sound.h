#pragma once
// A sound at the device's rate that may still be decoding: the decoder appends frames behind the playing
// position while voices read the frames already there. Frames live in fixed blocks that never move once
// written, so a reader needs no lock, only the count of frames published.
//
// A sound that fits the whole-sound size given at its creation is kept whole, to be played again at once.
// A longer one is played through a window: its first blocks (the kept start) stay, so that it starts
// again at once, and past them only the blocks around the leading reader are held, a few seconds behind it
// for readers that trail it and some seconds ahead of it; the decoder waits while it is that far ahead, and
// decodes again from the end of the kept start when the leading reader goes back before what is held (a
// restart). Memory is bounded whatever the length; positions are 64-bit, as a long sound at a high rate
// passes 2^32 frames.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

#include "audio/pcm_sound.h"
#include "audio/sound_readers.h"

namespace audio {

class DecodedSound {
 public:
  // Frames per block: about 0.7 s at 48 kHz, 128 KB in stereo.
  static constexpr size_t kBlockFrames = size_t{1} << 15;
  // The window of a long sound, in playing time: the start kept for good, how far the decoder runs ahead
  // of the leading reader, and how far behind it the frames stay for readers that trail it.
  static constexpr uint32_t kKeptStartSeconds = 15;
  static constexpr uint32_t kAheadSeconds = 10;
  static constexpr uint32_t kBehindSeconds = 5;

  // A sound at `rateIn` kept whole up to `wholeFrames` frames (at least; the size is rounded up to whole
  // blocks), played through a window beyond; its channel count (1 or 2) is set by the writer.
  DecodedSound(uint32_t rateIn, uint64_t wholeFrames);
  ~DecodedSound();
  DecodedSound(const DecodedSound&) = delete;
  DecodedSound& operator=(const DecodedSound&) = delete;

  // A complete sound holding the frames of `pcm`.
  static std::shared_ptr<DecodedSound> FromPcm(const PcmSound& pcm);

  const uint32_t rate;
  uint16_t Channels() const { return channels_; }

  // Writer side, one thread. SetChannels comes before the first Append. Append takes the frames there is
  // room for now and returns how many it took: all of them, unless the sound is played through a window
  // that is full (throws std::bad_alloc when memory runs out).
  void SetChannels(uint16_t channels) { channels_ = channels; }
  size_t Append(const int16_t* samples, size_t frames);
  // No more frames will come: the decode ended, broke or was given up. A decode given up (the engine
  // closed under it, or nobody held the sound any more) says so first.
  void Finish();
  void MarkGivenUp() { givenUp_.store(true, std::memory_order_release); }
  // Before the first frame: the sound is known to be longer than it may be kept whole (its length is in
  // the file's headers), so it plays through a window from its first frame on, rather than once the
  // whole-sound size has been decoded.
  void PlayThroughWindow();
  // The frames the sound holds before it has to be played through a window.
  uint64_t WholeCapacityFrames() const { return uint64_t{headBlocks_ + ringBlocks_} * kBlockFrames; }
  enum class Room { kRoom, kRewind };
  // While the window is full, lets go of what the readers have left behind and waits up to `ms` for room.
  // kRewind: the leading reader went back before the frames held (it restarted); call Rewind and append
  // again from frame KeptStartFrames() on.
  Room WaitForRoom(unsigned ms);
  bool NeedsRewind() const;
  // Writer side, between decodes of a long sound: waits up to `ms` until a reader has been parked or
  // removed since ReaderChanges() gave `changes`, or WakeWriter was called. The readers' positions move on
  // without telling, so a writer that must free what they leave behind looks again at its own pace.
  uint64_t ReaderChanges() const { return readerChanges_.load(std::memory_order_acquire); }
  void WaitForReaders(uint64_t changes, unsigned ms) const;
  // Any thread: ends the writer's WaitForReaders now (the engine closes).
  void WakeWriter() const;
  // Drops every frame past the kept start, waiting up to `timeoutMs` for readers to leave them; false when
  // they did not (the sound is then to be given up).
  bool Rewind(unsigned timeoutMs);
  uint64_t KeptStartFrames() const { return uint64_t{headBlocks_} * kBlockFrames; }

  // Reader side, any thread. Frames() counts the frames published so far; Complete() says no more follow
  // (a restart of a windowed sound may take that back). Windowed(): the sound was too long to keep whole.
  uint64_t Frames() const { return frames_.load(std::memory_order_acquire); }
  bool Complete() const { return complete_.load(std::memory_order_acquire); }
  bool Windowed() const { return windowed_.load(std::memory_order_acquire); }
  // The decode was given up before the file's end: the sound is not the whole file, nor loaded.
  bool GivenUp() const { return givenUp_.load(std::memory_order_acquire); }
  // Readers that play a windowed sound past its kept start register, and bracket each read: BeginRead
  // returns the position to read from (moved forward to the window's start when the reader trails the
  // window another reader drives) and the end it may read to in this pass; EndRead gives where the reader
  // goes on from. A reader that could not register (-1) reads only the kept start of a windowed sound.
  int AddReader() const { return readers_.Add(); }
  void RemoveReader(int reader) const;
  // Not on a render thread: the reader no longer moves on from where it stood (its stream restarts, its
  // output was lost or closed), so it holds no lead until it reads again (sound_readers.h).
  void ParkReader(int reader) const;
  uint64_t BeginRead(int reader, uint64_t position, uint64_t* readableEnd) const;
  void EndRead(int reader, uint64_t position) const { readers_.Done(reader, position); }
  // The published samples from frame `from` on that lie in one piece of memory, at most `wanted` frames;
  // past the kept start of a windowed sound only between BeginRead and EndRead.
  const int16_t* Run(uint64_t from, size_t wanted, size_t* count) const;
  // The memory the sound holds: what a kept sound weighs in the cache, and what a windowed one holds now.
  size_t Bytes() const;
  // Blocks allocated now.
  size_t BlocksHeld() const { return blocksHeld_.load(std::memory_order_acquire); }
  // Waits until at least `frames` frames are published or the sound is complete, at most `timeoutMs`;
  // returns Frames().
  uint64_t WaitForFrames(uint64_t frames, unsigned timeoutMs = UINT32_MAX) const;
  // Waits until the sound is complete, or known to be too long to keep whole.
  void WaitUntilComplete() const;
  // Someone plays the sound while it decodes: the decoder must keep ahead of the playing position (a
  // decode begun ahead of need may run at a low priority until then).
  void MarkPlayed() const { played_.store(true, std::memory_order_release); }
  bool Played() const { return played_.load(std::memory_order_acquire); }
  // A copy of the frames published so far (of a windowed sound, those of its kept start).
  PcmSound ToPcm() const;

 private:
  struct Slot {
    std::atomic<int16_t*> data{nullptr};
    std::atomic<uint64_t> block{UINT64_MAX};
  };
  static constexpr uint64_t kAllLetGo = UINT64_MAX;

  size_t SlotOf(uint64_t block) const;
  void Publish(uint64_t frames, bool complete);
  // Moves the start of what is held up behind the leading reader and frees the blocks let go that no
  // reader is reading.
  void ReleaseBehind();
  void FreeLetGo();
  bool RoomNow() const;

  const size_t headBlocks_;  // the kept start: slots [0, headBlocks_) hold blocks of the same number
  const size_t ringBlocks_;  // the slots after them hold the later blocks in turn
  const uint64_t aheadFrames_;
  const uint64_t behindFrames_;
  uint16_t channels_ = 1;
  std::unique_ptr<Slot[]> slots_;
  uint64_t written_ = 0;  // writer's count
  std::atomic<uint64_t> frames_{0};
  std::atomic<bool> complete_{false};
  std::atomic<bool> windowed_{false};
  std::atomic<bool> givenUp_{false};
  // The first frame past the kept start still held (block-aligned); kAllLetGo while a rewind drops them.
  std::atomic<uint64_t> heldFrom_;
  std::atomic<size_t> blocksHeld_{0};
  mutable SoundReaders readers_;
  mutable std::atomic<bool> played_{false};
  mutable std::mutex waitLock_;
  mutable std::condition_variable progress_;
  mutable std::atomic<uint64_t> readerChanges_{0};
  mutable std::condition_variable readersChanged_;
};

}  // namespace audio
