#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "audio/audio_engine.h"
#include "audio/sound_cache.h"
#include "tests/support/tone_wav.h"

namespace {

void WriteBytes(const std::wstring& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> ReadBytes(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// A mono tone.
std::vector<uint8_t> ToneWav(uint32_t rate, double hz, double seconds) {
  return test_support::ToneWav(rate, 1, hz, seconds, 8000);
}

std::string ToGbk(const std::wstring& wide) {
  const int size = WideCharToMultiByte(936, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string gbk(static_cast<size_t>(size > 0 ? size - 1 : 0), '\0');
  WideCharToMultiByte(936, 0, wide.c_str(), -1, gbk.data(), size, nullptr, nullptr);
  return gbk;
}

// The engine and its cache are process-wide and other tests fill the cache too: every check compares the
// cache's figures before and after, and each test uses file names of its own.
class SoundPrefetchTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    dir_ = std::wstring(temp) + L"lanxi-prefetch-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
    CreateDirectoryW(dir_.c_str(), nullptr);
  }

  void SetUp() override { ASSERT_TRUE(audio::Init(audio::kSilentDevice, 44100, nullptr)); }
  void TearDown() override { audio::Free(); }

  static std::wstring Path(const std::wstring& name) { return dir_ + name; }

  static std::wstring dir_;
};

std::wstring SoundPrefetchTest::dir_;

TEST_F(SoundPrefetchTest, PrefetchedSoundIsServedFromTheCache) {
  const std::wstring path = Path(L"开场.wav");
  WriteBytes(path, ToneWav(22050, 440, 0.3));
  const size_t kept = audio::CachedSoundCount();
  const uint64_t hits = audio::CacheHitCount();

  ASSERT_TRUE(audio::Prefetch(ToGbk(path)));  // the settings files hold GBK paths
  EXPECT_EQ(audio::CachedSoundCount(), kept + 1);
  EXPECT_EQ(audio::CacheHitCount(), hits);  // decoded, not found

  const uint32_t stream = audio::StreamCreateFile(ToGbk(path));
  EXPECT_NE(stream, 0u);
  EXPECT_EQ(audio::CacheHitCount(), hits + 1);
  EXPECT_EQ(audio::CachedSoundCount(), kept + 1);
  EXPECT_TRUE(audio::ChannelPlay(stream, true));

  // A second prefetch of the same file finds it and keeps nothing more.
  EXPECT_TRUE(audio::Prefetch(path));
  EXPECT_EQ(audio::CachedSoundCount(), kept + 1);
  EXPECT_EQ(audio::CacheHitCount(), hits + 2);
}

TEST_F(SoundPrefetchTest, FileReplacedAfterThePrefetchIsDecodedAgain) {
  const std::wstring path = Path(L"replaced.wav");
  WriteBytes(path, ToneWav(22050, 440, 0.2));
  ASSERT_TRUE(audio::Prefetch(path));
  WriteBytes(path, ToneWav(22050, 660, 0.4));  // another size, so another file whatever its write time
  const uint64_t hits = audio::CacheHitCount();
  EXPECT_NE(audio::StreamCreateFile(path), 0u);
  EXPECT_EQ(audio::CacheHitCount(), hits);  // the new content was decoded, the prefetched sound not used
}

TEST_F(SoundPrefetchTest, PrefetchFromAWorkerThreadServesTheNextStream) {
  // An MP3 goes through Media Foundation, which the worker thread starts on its own.
  std::wstring data = L"Z:" LANXI_SOURCE_DIR L"/tests/data/tone-440hz-mono.mp3";
  for (auto& c : data)
    if (c == L'/') c = L'\\';
  const auto mp3 = ReadBytes(data);
  ASSERT_GT(mp3.size(), 1000u);
  const std::wstring paths[] = {Path(L"worker.mp3"), Path(L"worker.wav")};
  WriteBytes(paths[0], mp3);
  WriteBytes(paths[1], ToneWav(44100, 880, 0.2));
  const size_t kept = audio::CachedSoundCount();
  bool decoded[2] = {false, false};
  std::thread worker([&] {
    for (int i = 0; i < 2; ++i) decoded[i] = audio::Prefetch(paths[i]);
  });
  worker.join();
  EXPECT_TRUE(decoded[0]);
  EXPECT_TRUE(decoded[1]);
  EXPECT_EQ(audio::CachedSoundCount(), kept + 2);
  const uint64_t hits = audio::CacheHitCount();
  for (const auto& path : paths) EXPECT_NE(audio::StreamCreateFile(path), 0u);
  EXPECT_EQ(audio::CacheHitCount(), hits + 2);
}

TEST_F(SoundPrefetchTest, BadFilesKeepNothingAndHarmNothing) {
  const std::string text = "这不是音频文件 / not audio at all\r\n";
  WriteBytes(Path(L"text.mp3"), std::vector<uint8_t>(text.begin(), text.end()));
  WriteBytes(Path(L"empty.wav"), {});
  std::vector<uint8_t> noise(4096);
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<uint8_t>((i * 2654435761u) >> 13);
  WriteBytes(Path(L"noise.wav"), noise);
  CreateDirectoryW(Path(L"folder.mp3").c_str(), nullptr);
  std::vector<uint8_t> cut = ToneWav(22050, 440, 0.2);
  cut.resize(30);  // inside the format chunk
  WriteBytes(Path(L"cut.wav"), cut);

  const size_t kept = audio::CachedSoundCount();
  const uint64_t hits = audio::CacheHitCount();
  const std::wstring bad[] = {L"",
                              Path(L"missing.wav"),
                              Path(L"text.mp3"),
                              Path(L"empty.wav"),
                              Path(L"noise.wav"),
                              Path(L"folder.mp3"),
                              Path(L"cut.wav"),
                              dir_,  // an unassigned slot names the sound folder itself
                              std::wstring(L"a\0b.wav", 7)};
  for (const auto& path : bad) {
    SCOPED_TRACE(testing::Message() << "path size " << path.size());
    EXPECT_FALSE(audio::Prefetch(path));
    EXPECT_FALSE(audio::Prefetch(ToGbk(path)));
  }
  EXPECT_FALSE(audio::Prefetch(std::string()));
  EXPECT_FALSE(audio::Prefetch(std::string("\xff\xff\xff", 3)));  // not valid GBK
  EXPECT_EQ(audio::CachedSoundCount(), kept);
  EXPECT_EQ(audio::CacheHitCount(), hits);

  // The engine goes on as before.
  const std::wstring good = Path(L"after-bad.wav");
  WriteBytes(good, ToneWav(22050, 440, 0.1));
  EXPECT_NE(audio::StreamCreateFile(good), 0u);

  // Nothing is loaded while the engine is closed.
  audio::Free();
  const std::wstring closed = Path(L"while-closed.wav");
  WriteBytes(closed, ToneWav(22050, 440, 0.1));
  EXPECT_FALSE(audio::Prefetch(closed));
  EXPECT_EQ(audio::CachedSoundCount(), kept + 1);
}

TEST(SoundCacheRoom, PutIfRoomNeverDropsAKeptSound) {
  auto sound = [](size_t bytes) {
    audio::PcmSound s;
    s.rate = 48000;
    s.channels = 1;
    s.samples.assign(bytes / 2, 0);
    return std::shared_ptr<const audio::DecodedSound>(audio::DecodedSound::FromPcm(s));
  };
  auto key = [](const wchar_t* path) {
    audio::SoundKey k;
    k.path = path;
    k.size = 1;
    k.rate = 48000;
    return k;
  };
  audio::SoundCache cache(1000);
  cache.Put(key(L"played"), sound(600));
  EXPECT_FALSE(cache.PutIfRoom(key(L"ahead"), sound(600)));  // would need the played sound's room
  EXPECT_NE(cache.Find(key(L"played")), nullptr);
  EXPECT_EQ(cache.Find(key(L"ahead")), nullptr);
  EXPECT_TRUE(cache.PutIfRoom(key(L"small"), sound(400)));  // exactly fills the budget
  EXPECT_EQ(cache.Bytes(), 1000u);
  EXPECT_TRUE(cache.PutIfRoom(key(L"small"), sound(400)));  // already there: kept as it is
  EXPECT_EQ(cache.Count(), 2u);
  EXPECT_FALSE(cache.PutIfRoom(key(L"null"), nullptr));
  EXPECT_EQ(cache.Hits(), 1u);  // one Find above found its sound
}

}  // namespace
