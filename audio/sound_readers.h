#pragma once
// The readers of one sound and where each stands: the playing positions that drive a long sound's window,
// and the position each reader is reading from right now, which the writer must not free memory under.
// Readers are voices on the render threads (the main output's and any other output playing the same
// sound); the table is lock-free on their side.
//
// A reader whose output no longer moves it (a stream restarted, an output lost or closed) is parked from
// the requesting side: it then stands at the first frame and holds no lead, so the window follows the
// readers that really play. A read that began before the park does not undo it.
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
  // Reading is over; `position` is where the reader will go on from (unless it was parked meanwhile).
  void Done(int reader, uint64_t position);

  // Any thread: the reader stands at the first frame until its next read.
  void Park(int reader);

  // The furthest position of any reader (0 with none), and of any reader but `except`.
  uint64_t Lead(int except = -1) const;
  // The lowest position any reader is reading from right now; kNotReading when none reads.
  uint64_t LowestReading() const;

 private:
  // A position and the count of parks it was written after, in one word, so that a park and the end of a
  // read never interleave: the high bits count parks, the low ones hold the position (2^48 frames are
  // some twenty years at 384 kHz).
  static constexpr int kPositionBits = 48;
  static constexpr uint64_t kPositionMask = (uint64_t{1} << kPositionBits) - 1;
  static uint64_t PositionOf(uint64_t state) { return state & kPositionMask; }
  static uint64_t ParksOf(uint64_t state) { return state >> kPositionBits; }

  struct Entry {
    std::atomic<bool> taken{false};
    std::atomic<uint64_t> state{0};
    std::atomic<uint64_t> reading{kNotReading};
    uint64_t parksAtRead = 0;  // the reader's own: the parks counted when its read began
  };
  Entry entries_[kCapacity];
};

}  // namespace audio
