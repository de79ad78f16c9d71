/*
 * Keeps a fixed table of reader slots, each claimed through an atomic flag. Reading and Done
 * bracket a read: the first notes the slot's park count and marks the position in use, the second
 * publishes the next position only if that count still holds. Lead and LowestReading scan slot by
 * slot, so their results are no snapshot of one instant.
 */
#include "audio/sound_readers.h"

#include <algorithm>

namespace audio {

int SoundReaders::Add() {
  for (int i = 0; i < kCapacity; ++i) {
    bool expected = false;
    if (entries_[i].taken.compare_exchange_strong(expected, true, std::memory_order_acq_rel)) {
      entries_[i].reading.store(kNotReading, std::memory_order_seq_cst);
      entries_[i].state.store(0, std::memory_order_release);
      entries_[i].parksAtRead = 0;
      return i;
    }
  }
  return -1;
}

void SoundReaders::Remove(int reader) {
  if (reader < 0 || reader >= kCapacity) return;
  // Reset before the slot is given up: afterwards, these stores could wipe the marks of a reader
  // that had just claimed it.
  entries_[reader].reading.store(kNotReading, std::memory_order_seq_cst);
  entries_[reader].state.store(0, std::memory_order_release);
  entries_[reader].taken.store(false, std::memory_order_release);
}

void SoundReaders::Reading(int reader, uint64_t position) {
  if (reader < 0 || reader >= kCapacity) return;
  Entry& entry = entries_[reader];
  entry.parksAtRead = ParksOf(entry.state.load(std::memory_order_acquire));
  entry.reading.store(position, std::memory_order_seq_cst);
}

void SoundReaders::Done(int reader, uint64_t position) {
  if (reader < 0 || reader >= kCapacity) return;
  Entry& entry = entries_[reader];
  const uint64_t wanted = (entry.parksAtRead << kPositionBits) | std::min(position, kPositionMask);
  // If the read began at park count 2 and a Park makes it 3, the loop ends without storing. A
  // failed exchange reloads the state, so the count is tested afresh.
  uint64_t state = entry.state.load(std::memory_order_acquire);
  // Parked while it read: the position it read to is no longer where it stands.
  while (ParksOf(state) == entry.parksAtRead &&
         !entry.state.compare_exchange_weak(state, wanted, std::memory_order_acq_rel)) {
  }
  entry.reading.store(kNotReading, std::memory_order_seq_cst);
}

void SoundReaders::Park(int reader) {
  if (reader < 0 || reader >= kCapacity) return;
  Entry& entry = entries_[reader];
  uint64_t state = entry.state.load(std::memory_order_acquire);
  while (!entry.state.compare_exchange_weak(state, ((ParksOf(state) + 1) << kPositionBits) & ~kPositionMask,
                                            std::memory_order_acq_rel)) {
  }
}

uint64_t SoundReaders::Lead(int except) const {
  uint64_t lead = 0;
  for (int i = 0; i < kCapacity; ++i) {
    if (i == except || !entries_[i].taken.load(std::memory_order_acquire)) continue;
    const uint64_t at = PositionOf(entries_[i].state.load(std::memory_order_acquire));
    if (at > lead) lead = at;
  }
  return lead;
}

uint64_t SoundReaders::LowestReading() const {
  uint64_t lowest = kNotReading;
  for (int i = 0; i < kCapacity; ++i) {
    // Free slots need no test: they hold kNotReading, the largest value, which cannot lower the
    // minimum.
    const uint64_t at = entries_[i].reading.load(std::memory_order_seq_cst);
    if (at < lowest) lowest = at;
  }
  return lowest;
}

}  // namespace audio
