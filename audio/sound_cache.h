#pragma once
// Decoded sounds kept in memory, so the second press of a button starts its sound without touching the
// disk's decoders. A sound is found again only while its file is unchanged: the key holds the file's size,
// last-write time and file id besides its path, so an edited slot path or a replaced file is decoded anew.
// The cache is bounded in bytes and drops the sounds used longest ago first. It also knows the sounds being
// decoded right now, so that a second load of a file joins the decode under way instead of starting one.
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include "audio/decoded_sound.h"

namespace audio {

struct SoundKey {
  std::wstring path;
  uint64_t size = 0;
  uint64_t writeTime = 0;
  uint64_t fileId = 0;
  uint32_t rate = 0;  // the rate the sound was converted to

  bool operator==(const SoundKey&) const = default;
};

inline constexpr size_t kDefaultCacheBytes = size_t{256} << 20;

class SoundCache {
 public:
  explicit SoundCache(size_t budgetBytes = kDefaultCacheBytes) : budget_(budgetBytes) {}

  // The cached sound for `key`, now the most recently used; null when absent.
  std::shared_ptr<const DecodedSound> Find(const SoundKey& key);
  // Keeps `sound` under `key`, dropping the least recently used sounds until the total fits the budget.
  // A sound larger than the whole budget is not kept, nor one played through a window (too long to keep
  // whole: it holds only its start and the frames around its one stream's position). Sounds still playing
  // stay alive through their own references when dropped.
  void Put(const SoundKey& key, std::shared_ptr<const DecodedSound> sound);
  // Keeps `sound` only if it fits beside what is already kept, dropping nothing: a sound loaded ahead of
  // need must not push out one that was actually played. False when it was not kept.
  bool PutIfRoom(const SoundKey& key, std::shared_ptr<const DecodedSound> sound);
  void Clear();

  // The sound being decoded for `key`, null when none is (or its decode was given up). A load that will
  // play it (`makeRoom`) makes the finished sound enter with Put rather than PutIfRoom.
  std::shared_ptr<const DecodedSound> FindDecoding(const SoundKey& key, bool makeRoom);
  void AddDecoding(const SoundKey& key, const std::shared_ptr<const DecodedSound>& sound, bool makeRoom);
  // Whether `sound`, decoding for `key`, is to enter the cache whatever room it needs (a press asked for it).
  bool DecodingForAPress(const SoundKey& key, const std::shared_ptr<const DecodedSound>& sound) const;
  // The decode of `sound` for `key` has ended: it is kept as its loads asked (when `keep`, and it is still
  // the sound recorded for `key`) and no longer found as decoding.
  void EndDecoding(const SoundKey& key, const std::shared_ptr<const DecodedSound>& sound, bool keep);
  // Every decode under way is being stopped: none is found any more, and none enters the cache.
  void ForgetDecodings() { decoding_.clear(); }

  size_t Bytes() const { return bytes_; }
  size_t Count() const { return entries_.size(); }
  // How many Find calls found their sound, over the cache's life.
  uint64_t Hits() const { return hits_; }

 private:
  struct KeyHash {
    size_t operator()(const SoundKey& key) const;
  };
  using Entry = std::pair<SoundKey, std::shared_ptr<const DecodedSound>>;

  void Erase(std::list<Entry>::iterator it);

  size_t budget_;
  size_t bytes_ = 0;
  uint64_t hits_ = 0;
  std::list<Entry> entries_;  // most recently used first
  std::unordered_map<SoundKey, std::list<Entry>::iterator, KeyHash> index_;
  struct Decoding {
    std::weak_ptr<const DecodedSound> sound;
    bool makeRoom = false;
  };
  std::unordered_map<SoundKey, Decoding, KeyHash> decoding_;
};

}  // namespace audio
