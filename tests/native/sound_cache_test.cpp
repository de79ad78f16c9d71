/*
 * Checks how audio::SoundCache keeps decoded sounds under a byte budget and when a lookup misses.
 * The helpers make sounds of a chosen size and keys that are equal unless a test changes them, so
 * a result depends on recency, size or one key field.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "audio/sound_cache.h"

namespace {

// Samples are 16-bit and there is one channel, so bytes / 2 samples weigh the requested bytes: 400
// gives 200 samples.
std::shared_ptr<const audio::DecodedSound> SoundOfBytes(size_t bytes) {
  audio::PcmSound s;
  s.rate = 48000;
  s.channels = 1;
  s.samples.assign(bytes / 2, 0);
  return audio::DecodedSound::FromPcm(s);
}

audio::SoundKey Key(const std::wstring& path, uint64_t writeTime = 1) {
  audio::SoundKey key;
  key.path = path;
  key.size = 100;
  key.writeTime = writeTime;
  key.fileId = 7;
  key.rate = 48000;
  return key;
}

TEST(SoundCache, KeepsWithinBudgetDroppingTheLeastRecentlyUsed) {
  audio::SoundCache cache(1000);
  const auto a = SoundOfBytes(400), b = SoundOfBytes(400), c = SoundOfBytes(400);
  cache.Put(Key(L"a"), a);
  cache.Put(Key(L"b"), b);
  // This lookup is part of the setup too: without it a would be the oldest entry and the next Put
  // would drop a instead of b.
  EXPECT_EQ(cache.Find(Key(L"a")), a);  // a is now the most recently used
  cache.Put(Key(L"c"), c);              // 1200 > 1000: b goes
  EXPECT_EQ(cache.Find(Key(L"b")), nullptr);
  EXPECT_EQ(cache.Find(Key(L"a")), a);
  EXPECT_EQ(cache.Find(Key(L"c")), c);
  EXPECT_EQ(cache.Bytes(), 800u);
  EXPECT_EQ(cache.Count(), 2u);

  cache.Put(Key(L"huge"), SoundOfBytes(2000));  // larger than the whole budget: not kept, nothing dropped
  EXPECT_EQ(cache.Find(Key(L"huge")), nullptr);
  EXPECT_EQ(cache.Count(), 2u);

  cache.Put(Key(L"a"), b);  // the same key again replaces, never doubles
  EXPECT_EQ(cache.Find(Key(L"a")), b);
  EXPECT_EQ(cache.Bytes(), 800u);
  cache.Clear();
  EXPECT_EQ(cache.Bytes(), 0u);
  EXPECT_EQ(cache.Find(Key(L"c")), nullptr);
}

TEST(SoundCache, AnyChangeOfTheFileMisses) {
  audio::SoundCache cache;
  cache.Put(Key(L"x"), SoundOfBytes(10));
  // Edits a fresh copy of the stored key, so each lookup below differs from it in one field.
  auto changed = [](auto edit) {
    audio::SoundKey k = Key(L"x");
    edit(k);
    return k;
  };
  EXPECT_NE(cache.Find(Key(L"x")), nullptr);
  EXPECT_EQ(cache.Find(changed([](audio::SoundKey& k) { k.size = 101; })), nullptr);
  EXPECT_EQ(cache.Find(changed([](audio::SoundKey& k) { k.writeTime = 2; })), nullptr);
  EXPECT_EQ(cache.Find(changed([](audio::SoundKey& k) { k.fileId = 8; })), nullptr);
  EXPECT_EQ(cache.Find(changed([](audio::SoundKey& k) { k.rate = 44100; })), nullptr);
  EXPECT_EQ(cache.Find(changed([](audio::SoundKey& k) { k.path = L"y"; })), nullptr);
}

}  // namespace
