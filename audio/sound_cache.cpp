/*
 * Finished sounds sit in a list ordered by last use, with a hash index of iterators into it, and
 * the two must change together along with the byte total. Sounds still decoding are held apart
 * through weak references, so the cache does not keep an abandoned decode alive. AddDecoding
 * records one, FindDecoding lets later loads join it, and EndDecoding moves it into the list by
 * way of Put or PutIfRoom.
 */
#include "audio/sound_cache.h"

#include <functional>

namespace audio {

size_t SoundCache::KeyHash::operator()(const SoundKey& key) const {
  size_t h = std::hash<std::wstring>()(key.path);
  for (uint64_t v : {key.size, key.writeTime, key.fileId, uint64_t{key.rate}}) {
    h ^= std::hash<uint64_t>()(v) + 0x9e3779b9u + (h << 6) + (h >> 2);
  }
  return h;
}

std::shared_ptr<const DecodedSound> SoundCache::Find(const SoundKey& key) {
  auto found = index_.find(key);
  if (found == index_.end()) return nullptr;
  ++hits_;
  // Splicing relinks the node without moving it, so the iterator stored in the index stays valid.
  entries_.splice(entries_.begin(), entries_, found->second);
  return found->second->second;
}

void SoundCache::Put(const SoundKey& key, std::shared_ptr<const DecodedSound> sound) {
  // A sound played through a window is never whole, and its decoder is its one stream's own.
  if (!sound || sound->Windowed()) return;
  // The old entry goes before the size check, so a replacement larger than the budget leaves
  // nothing under the key.
  if (auto found = index_.find(key); found != index_.end()) Erase(found->second);
  const size_t size = sound->Bytes();
  if (size > budget_) return;
  while (bytes_ + size > budget_ && !entries_.empty()) Erase(std::prev(entries_.end()));
  entries_.emplace_front(key, std::move(sound));
  index_.emplace(key, entries_.begin());
  bytes_ += size;
}

bool SoundCache::PutIfRoom(const SoundKey& key, std::shared_ptr<const DecodedSound> sound) {
  if (!sound) return false;
  if (index_.count(key) != 0) return true;
  // Put keeps bytes_ within budget_, so the subtraction cannot wrap: with 250 of 256 MB held, a 10
  // MB sound is refused.
  if (sound->Bytes() > budget_ - bytes_) return false;
  Put(key, std::move(sound));
  return true;
}

std::shared_ptr<const DecodedSound> SoundCache::FindDecoding(const SoundKey& key, bool makeRoom) {
  auto found = decoding_.find(key);
  if (found == decoding_.end()) return nullptr;
  auto sound = found->second.sound.lock();
  if (!sound) {
    decoding_.erase(found);
    return nullptr;
  }
  ++hits_;
  // Once one load has asked for room, a later preload cannot withdraw it.
  found->second.makeRoom = found->second.makeRoom || makeRoom;
  return sound;
}

void SoundCache::AddDecoding(const SoundKey& key, const std::shared_ptr<const DecodedSound>& sound,
                             bool makeRoom) {
  decoding_[key] = Decoding{sound, makeRoom};
}

bool SoundCache::DecodingForAPress(const SoundKey& key,
                                   const std::shared_ptr<const DecodedSound>& sound) const {
  auto found = decoding_.find(key);
  return found != decoding_.end() && found->second.makeRoom && found->second.sound.lock() == sound;
}

void SoundCache::EndDecoding(const SoundKey& key, const std::shared_ptr<const DecodedSound>& sound,
                             bool keep) {
  auto found = decoding_.find(key);
  if (found == decoding_.end()) return;
  const auto recorded = found->second.sound.lock();
  if (recorded && recorded != sound) return;  // a newer decode of the same key has taken its place
  // Read before the erase, which invalidates the iterator.
  const bool makeRoom = found->second.makeRoom;
  decoding_.erase(found);
  if (!keep || !sound) return;
  if (makeRoom) {
    Put(key, sound);
  } else {
    PutIfRoom(key, sound);
  }
}

void SoundCache::Clear() {
  index_.clear();
  entries_.clear();
  decoding_.clear();
  bytes_ = 0;
}

void SoundCache::Erase(std::list<Entry>::iterator it) {
  // The size and key are read through the list node, so it is erased last.
  bytes_ -= it->second->Bytes();
  index_.erase(it->first);
  entries_.erase(it);
}

}  // namespace audio
