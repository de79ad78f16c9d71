/*
 * Checks that audio data is recognised by its bytes alone, with no file name involved. Small
 * buffers are put together from literals, byte lists and the shared tag and frame helpers, then
 * passed to the sniffer as pointer and length. A second test pins the extension and MIME type
 * given for a recognised container.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "audio/content_sniffer.h"
#include "tests/support/audio_tags.h"

namespace {

using audio::AudioContainer;
using test_support::EmptyId3v2Tag;
using test_support::MpegFrames;

std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
  // Each int is converted to one byte, so a value above 255 would wrap silently.
  return std::vector<uint8_t>(values.begin(), values.end());
}

// The bytes of a literal, embedded zeros included, without its terminating zero.
template <size_t N>
std::vector<uint8_t> Text(const char (&s)[N]) {
  // N counts the terminating zero: "OggS\0\x02" has N = 7 and gives 6 bytes, where strlen would
  // stop at 4.
  return std::vector<uint8_t>(s, s + N - 1);
}

TEST(ContentSniffer, TellsContainersByTheirBytes) {
  // The AVI row below starts with the same eight bytes, so the answer has to come from the form
  // type at offset 8.
  std::vector<uint8_t> wav = Text("RIFF\x24\0\0\0WAVEfmt ");
  std::vector<uint8_t> asf = Bytes(
      {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11, 0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C, 0, 0});
  std::vector<uint8_t> adts = Bytes({0xFF, 0xF1, 0x50, 0x80, 0x02, 0x1F, 0xFC});
  adts.resize(16, 0);  // frame length 16
  // The second header sits at offset 16, exactly where the first frame's length says the next one
  // starts.
  adts.insert(adts.end(), {0xFF, 0xF1, 0x50, 0x80, 0x02, 0x1F, 0xFC});
  std::vector<uint8_t> id3Flac = EmptyId3v2Tag(20);
  for (uint8_t c : Text("fLaC\0\0\0\x22")) id3Flac.push_back(c);
  std::vector<uint8_t> junkThenMpeg(300, 0);
  junkThenMpeg = MpegFrames(junkThenMpeg);

  const std::vector<std::pair<std::vector<uint8_t>, AudioContainer>> cases = {
      {wav, AudioContainer::kWave},
      {MpegFrames({}), AudioContainer::kMpegAudio},
      {MpegFrames(EmptyId3v2Tag(300)), AudioContainer::kMpegAudio},
      {junkThenMpeg, AudioContainer::kMpegAudio},
      {adts, AudioContainer::kAdts},
      {Text("fLaC\0\0\0\x22"), AudioContainer::kFlac},
      {id3Flac, AudioContainer::kFlac},
      {asf, AudioContainer::kAsf},
      {Text("\0\0\0 ftypM4A \0\0\0\0"), AudioContainer::kMp4},
      {Text("OggS\0\x02"), AudioContainer::kOgg},
      {Text("#!AMR\n"), AudioContainer::kAmr},
      // Not audio, or nothing the decoders could use.
      {Text("这不是音频 plain text, not audio\r\n"), AudioContainer::kUnknown},
      {Text("RIFF\x24\0\0\0AVI LIST"), AudioContainer::kUnknown},
      {EmptyId3v2Tag(100), AudioContainer::kUnknown},  // a tag and nothing behind it
      {[] {  // a frame header whose successor is not where its length says
         auto b = Bytes({0xFF, 0xFB, 0x90, 0x00});
         // Long enough that the sniffer can look for a next frame and finds zeros. The 8-byte row
         // with the same header ends before that point and is accepted.
         b.resize(1000, 0);
         return b;
       }(),
       AudioContainer::kUnknown},
      // Cut short inside its first frame: the decoder has the last word.
      {Bytes({0xFF, 0xFB, 0x90, 0x00, 0x00, 0x00, 0x00, 0x00}), AudioContainer::kMpegAudio},
      {Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), AudioContainer::kUnknown},
      {{}, AudioContainer::kUnknown},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(audio::SniffAudioContainer(cases[i].first.data(), cases[i].first.size()), cases[i].second)
        << "case " << i;
  }
  EXPECT_EQ(audio::SniffAudioContainer(nullptr, 100), AudioContainer::kUnknown);
}

// EXPECT_STREQ compares text and treats a null pointer as different from a string, so these calls
// must return real strings.
TEST(ContentSniffer, NamesTheSystemsUnderstand) {
  EXPECT_STREQ(audio::ContainerExtension(AudioContainer::kMpegAudio), ".mp3");
  EXPECT_STREQ(audio::ContainerMimeType(AudioContainer::kMpegAudio), "audio/mpeg");
  EXPECT_STREQ(audio::ContainerExtension(AudioContainer::kUnknown), "");
}

}  // namespace
