#pragma once
// The readers of one sound and where each stands: the playing positions that drive a long sound's window,
// and the position each reader is reading from right now, which the writer must not free memory under.
// Readers are voices on the render threads (the main output's and any other output playing the same
// sound); the table is lock-free on their side.
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace audio {

class SoundReaders {
 public:
  static constexpr int kCapacity = 16;
  static constexpr uint64_t kNotReading = UINT64_MAX;

  // A free entry (its position at the first frame), or -1 when every entry is taken.
  int Add();
  void Remove(int reader);

  // Reader side. Marks `reader` as reading from `position` on until Done; sequentially consistent, so that
  // the writer either sees the mark or the reader sees what the writer let go of before it looked.
  void Reading(int reader, uint64_t position);
  // Reading is over; `position` is where the reader will go on from.
  void Done(int reader, uint64_t position);

  // The furthest position of any reader (0 with none), and of any reader but `except`.
  uint64_t Lead(int except = -1) const;
  // The lowest position any reader is reading from right now; kNotReading when none reads.
  uint64_t LowestReading() const;

 private:
  struct Entry {
    std::atomic<bool> taken{false};
    std::atomic<uint64_t> position{0};
    std::atomic<uint64_t> reading{kNotReading};
  };
  Entry entries_[kCapacity];
};

}  // namespace audio
