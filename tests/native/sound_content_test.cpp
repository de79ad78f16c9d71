/*
 * Checks that soundpad::HoldsKnownAudio recognises audio by content, reading the file through a
 * callback. Here the callback serves bytes from a vector.
 */
#include "app/soundpad/sound_content.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/support/audio_tags.h"

namespace {

using test_support::EmptyId3v2Tag;
using test_support::MpegFrames;

// Comparing size with what is left after offset avoids the overflow that offset + size could have;
// the first test keeps that subtraction from wrapping.
bool ReadFrom(void* context, uint64_t offset, uint8_t* buffer, size_t size) {
  const auto& file = *static_cast<const std::vector<uint8_t>*>(context);
  if (offset > file.size() || size > file.size() - offset) return false;
  std::memcpy(buffer, file.data() + offset, size);
  return true;
}

// Taken by value because the callback's context is a non-const void pointer.
bool HoldsAudio(std::vector<uint8_t> file) {
  return soundpad::HoldsKnownAudio(&ReadFrom, &file, file.size());
}

std::vector<uint8_t> Wave() {
  std::vector<uint8_t> file(44, 0);
  std::memcpy(file.data(), "RIFF", 4);
  // The RIFF size leaves out its own 8-byte header: 44 - 8 = 36.
  file[4] = 36;
  std::memcpy(file.data() + 8, "WAVEfmt ", 8);
  return file;
}

TEST(SoundContent, KnownContainersBehindTheirTagsOnly) {
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    bool audio;
  };
  const std::string text = "this is a note, not a sound\r\n";
  const Case cases[] = {
      {"a WAVE", Wave(), true},
      {"MPEG audio", MpegFrames({}), true},
      {"MPEG audio behind an ID3v2 tag", MpegFrames(EmptyId3v2Tag(5000)), true},
      {"an empty file", {}, false},
      {"a text file", std::vector<uint8_t>(text.begin(), text.end()), false},
      {"nothing but a tag", EmptyId3v2Tag(300), false},
      {"a tag that claims more than the file",
       [] {
         auto file = EmptyId3v2Tag(100);
         // Byte 8 is the third of four 7-bit size bytes, so 0x7F claims at least 127 * 128 = 16256
         // bytes.
         file[8] = 0x7F;
         return file;
       }(),
       false},
  };
  for (const auto& c : cases) EXPECT_EQ(HoldsAudio(c.file), c.audio) << c.what;
}

}  // namespace
