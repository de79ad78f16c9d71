/*
 * Builds small sound files in memory from tags and filler and checks where the audio is found in
 * them. The first test hands each file to LocateAudio through a read callback and compares the
 * span it returns. The second calls the header and trailer parsers directly, with one field
 * damaged at a time, and expects them to report no tag.
 */
#include "audio/audio_tags.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/audio_tags.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A read succeeds in full or fails without touching the buffer. The offset is checked first so
// that the subtraction cannot wrap: with 100 bytes, reading 20 at 90 fails because only 10 remain.
bool ReadMemory(void* context, uint64_t offset, uint8_t* buffer, size_t size) {
  const auto* file = static_cast<const Bytes*>(context);
  if (offset > file->size() || size > file->size() - offset) return false;
  std::memcpy(buffer, file->data() + offset, size);
  return true;
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

Bytes Audio(size_t size) { return Bytes(size, 0x55); }

// The six digits count the text from LYRICSBEGIN on, but neither themselves nor the closing
// LYRICS200. Here that is 34 bytes, written as 000034, and the terminating zero is not copied.
Bytes Lyrics3() {
  const std::string text =
      "LYRICSBEGININD00002"
      "10"
      "LYR00005hello";
  char size[7];
  std::snprintf(size, sizeof size, "%06zu", text.size());
  return Join({Bytes(text.begin(), text.end()), Bytes(size, size + 6),
               Bytes({'L', 'Y', 'R', 'I', 'C', 'S', '2', '0', '0'})});
}

TEST(AudioTags, FindsTheAudioBetweenTagsOfAnySize) {
  const Bytes small = test_support::Id3v2Tag(1000);
  const Bytes cover = test_support::Id3v2Tag(200 * 1024);
  const Bytes huge = test_support::Id3v2Tag(3 * 1024 * 1024);
  const Bytes v4 = test_support::Id3v2Tag(5000, 4);
  const Bytes ape = test_support::Apev2Tag();
  const Bytes v1 = test_support::Id3v1Tag();
  struct Case {
    const char* what;
    Bytes file;
    uint64_t begin, end;  // begin == end: no audio
  };
  // Leading tags move begin and trailing ones hold back end. A leading tag that does not fit in
  // the file leaves no audio, whereas four bytes are too few for a tag header and count as audio.
  const Case cases[] = {
      {"no tags", Audio(3000), 0, 3000},
      {"200 KB cover picture", Join({cover, Audio(3000)}), cover.size(), cover.size() + 3000},
      {"3 MB cover picture", Join({huge, Audio(3000)}), huge.size(), huge.size() + 3000},
      {"two tags in a row", Join({small, cover, Audio(10)}), small.size() + cover.size(),
       small.size() + cover.size() + 10},
      {"version 4 with footer", Join({v4, Audio(500)}), v4.size(), v4.size() + 500},
      {"ID3v1 trailer", Join({cover, Audio(3000), v1}), cover.size(), cover.size() + 3000},
      {"APEv2 and ID3v1 trailers", Join({Audio(3000), ape, v1}), 0, 3000},
      {"APEv2 trailer alone", Join({Audio(3000), ape}), 0, 3000},
      {"Lyrics3 and ID3v1 trailers", Join({Audio(3000), Lyrics3(), v1}), 0, 3000},
      {"junk behind the tag is the audio's business", Join({small, Bytes(777, 0x01)}), small.size(),
       small.size() + 777},
      {"tags and nothing else", Join({cover, ape, v1}), 0, 0},
      {"stated size past the end", Join({test_support::Id3v2Tag(1000, 3, 5000), Audio(3000)}), 0, 0},
      {"a tag cut short", Bytes(small.begin(), small.end() - 1), 0, 0},
      {"empty file", Bytes(), 0, 0},
      {"shorter than a tag header", Bytes({'I', 'D', '3', 3}), 0, 4},
      {"ID3v1 alone", v1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The callback's context is a pointer to non-const, so the const table entry is copied.
    Bytes file = c.file;
    const audio::AudioSpan span = audio::LocateAudio(&ReadMemory, &file, file.size());
    // For a file without audio only emptiness is checked, not where the empty span lies.
    if (c.begin == c.end) {
      EXPECT_TRUE(span.empty());
    } else {
      EXPECT_EQ(span.begin, c.begin);
      EXPECT_EQ(span.end, c.end);
    }
  }
}

TEST(AudioTags, DamagedTagHeadersAreNoTags) {
  Bytes header = {'I', 'D', '3', 3, 0, 0, 0, 0, 1, 0};
  // Size bytes carry seven bits each, so 0 0 1 0 means 128, plus the 10-byte header.
  EXPECT_EQ(audio::Id3v2TagBytes(header.data(), header.size()), 138u);
  header[8] = 0x80;  // not synchsafe
  EXPECT_EQ(audio::Id3v2TagBytes(header.data(), header.size()), 0u);
  header[8] = 1, header[3] = 0xFF;
  EXPECT_EQ(audio::Id3v2TagBytes(header.data(), header.size()), 0u);
  // The version is made valid again, so that the missing tenth byte is the only reason left to
  // refuse the header.
  header[3] = 3;
  EXPECT_EQ(audio::Id3v2TagBytes(header.data(), 9), 0u);
  EXPECT_EQ(audio::Id3v2TagBytes(nullptr, 10), 0u);

  // An APEv2 footer claiming more than the file holds is ignored, not trusted.
  Bytes file = Join({Audio(100), test_support::Apev2Tag()});
  // The footer is the last 32 bytes, with its little-endian size at 12 to 15. Setting the top byte
  // to 0x7F claims about 2 GB.
  file[file.size() - 32 + 12] = 0xFF, file[file.size() - 32 + 15] = 0x7F;
  EXPECT_EQ(
      audio::TrailingTagBytes(file.data() + file.size() - audio::kTailBytes, audio::kTailBytes, file.size()),
      0u);
}

}  // namespace
