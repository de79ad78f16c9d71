// MP3 files as hosts have them: behind an ID3v2 tag of any size (cover pictures run to megabytes), with
// APEv2 and ID3v1 tags at the end. The audio behind the tags plays; a file of tags without audio does not.
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "audio/audio_engine.h"
#include "tests/support/audio_tags.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes ReadBytes(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::wstring& path, const Bytes& bytes) {
  std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

std::wstring TempFolder() {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  std::wstring dir = std::wstring(temp) + L"lanxi-tags-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
  CreateDirectoryW(dir.c_str(), nullptr);
  return dir;
}

TEST(TaggedMp3, PlaysWhateverTheTagsAndRefusesTagsWithoutAudio) {
  std::wstring data = L"Z:" LANXI_SOURCE_DIR L"/tests/data/tone-440hz-mono.mp3";
  for (auto& c : data)
    if (c == L'/') c = L'\\';
  const Bytes mp3 = ReadBytes(data);
  ASSERT_GT(mp3.size(), 1000u);
  const Bytes cover = test_support::Id3v2Tag(200 * 1024);
  // Junk a tagger left between the tag and the first frame: no 0xFF bytes, so no false frame header.
  Bytes junk(1500);
  for (size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<uint8_t>((i * 37) % 251);
  struct Case {
    const wchar_t* name;
    Bytes file;
    bool plays;
  };
  const Case cases[] = {
      {L"no-tag.mp3", mp3, true},
      {L"cover-200k.mp3", Join({cover, mp3}), true},
      {L"cover-3m.mp3", Join({test_support::Id3v2Tag(3 * 1024 * 1024), mp3}), true},
      {L"v24-ape-v1.mp3",
       Join({test_support::Id3v2Tag(100 * 1024, 4), mp3, test_support::Apev2Tag(), test_support::Id3v1Tag()}),
       true},
      {L"junk-then-audio.mp3", Join({cover, junk, mp3}), true},
      {L"stated-past-end.mp3", Join({test_support::Id3v2Tag(1000, 3, 1 << 20), mp3}), false},
      {L"tag-then-junk.mp3", Join({cover, junk, junk, junk}), false},
      {L"only-tags.mp3", Join({cover, test_support::Apev2Tag(), test_support::Id3v1Tag()}), false},
  };
  const std::wstring dir = TempFolder();
  ASSERT_TRUE(audio::Init(audio::kSilentDevice, 44100, nullptr));
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::string(c.name, c.name + wcslen(c.name)));
    const std::wstring path = dir + c.name;
    WriteBytes(path, c.file);
    const uint32_t stream = audio::StreamCreateFile(path);
    EXPECT_EQ(stream != 0, c.plays);
    audio::StreamFree(stream);
    DeleteFileW(path.c_str());
  }
  audio::Free();
  RemoveDirectoryW(dir.c_str());
}

}  // namespace
