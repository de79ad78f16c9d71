/*
 * A fixed table of entries, claimed by compare-and-swap and updated through atomics, so no call
 * waits for another. A reader brackets its access with Reading and Done, while Lead and
 * LowestReading scan the table.
 */
#include "audio/sound_readers.h"

namespace audio {

int SoundReaders::Add() {
  for (int i = 0; i < kCapacity; ++i) {
    bool expected = false;
    // Of two threads adding at once, one wins the exchange and the other moves on to the next
    // entry.
    if (entries_[i].taken.compare_exchange_strong(expected, true, std::memory_order_acq_rel)) {
      entries_[i].reading.store(kNotReading, std::memory_order_seq_cst);
      entries_[i].position.store(0, std::memory_order_release);
      return i;
    }
  }
  return -1;
}

void SoundReaders::Remove(int reader) {
  if (reader < 0 || reader >= kCapacity) return;
  entries_[reader].reading.store(kNotReading, std::memory_order_seq_cst);
  entries_[reader].position.store(0, std::memory_order_release);
  // Freed last: an Add may claim the entry at once, and the stores above would then overwrite its
  // values.
  entries_[reader].taken.store(false, std::memory_order_release);
}

void SoundReaders::Reading(int reader, uint64_t position) {
  if (reader < 0 || reader >= kCapacity) return;
  entries_[reader].reading.store(position, std::memory_order_seq_cst);
}

void SoundReaders::Done(int reader, uint64_t position) {
  if (reader < 0 || reader >= kCapacity) return;
  // Stored before the mark is lifted, so whoever sees the mark gone also sees the new position.
  entries_[reader].position.store(position, std::memory_order_release);
  entries_[reader].reading.store(kNotReading, std::memory_order_seq_cst);
}

uint64_t SoundReaders::Lead(int except) const {
  uint64_t lead = 0;
  for (int i = 0; i < kCapacity; ++i) {
    if (i == except || !entries_[i].taken.load(std::memory_order_acquire)) continue;
    const uint64_t at = entries_[i].position.load(std::memory_order_acquire);
    if (at > lead) lead = at;
  }
  return lead;
}

uint64_t SoundReaders::LowestReading() const {
  uint64_t lowest = kNotReading;
  for (int i = 0; i < kCapacity; ++i) {
    // No check of taken is needed: a free entry rests at kNotReading, the largest value.
    const uint64_t at = entries_[i].reading.load(std::memory_order_seq_cst);
    if (at < lowest) lowest = at;
  }
  return lowest;
}

}  // namespace audio
