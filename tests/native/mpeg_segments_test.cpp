/*
 * Checks how audio::ScanMpegSegments divides a byte range into parts of one MPEG format each, and
 * what it reports for each part. Small builders make headers, whole frames, information frames and
 * junk, and Join strings them into files held in memory. ReadMemory serves those bytes through the
 * callback the scanner takes, with the byte vector as its context. The table test compares each
 * part's offsets, counts and format with an Expected entry, while the last test covers very long
 * input and a reader that fails.
 */
#include "audio/mpeg_segments.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/audio_tags.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Gives the whole requested range or fails, with no partial reads. The offset is compared first so
// that the subtraction after it can't wrap: at offset 10 of an 8-byte file, 8 - 10 as unsigned
// would be huge and let the read through.
bool ReadMemory(void* context, uint64_t offset, uint8_t* buffer, size_t size) {
  const auto* file = static_cast<const Bytes*>(context);
  if (offset > file->size() || size > file->size() - offset) return false;
  std::memcpy(buffer, file->data() + offset, size);
  return true;
}

// A frame header: layer III (or `layer`), no CRC, bit rate index 9, no padding; mono or joint stereo.
Bytes Header(uint32_t rate, int channels, int layer = 3) {
  // The version bits are 3 for MPEG-1 (32 kHz and up), 2 for MPEG-2 and 0 for MPEG-2.5. Each
  // version halves the rates of the one before, so one rate index serves 44100, 22050 and 11025. A
  // 44.1 kHz stereo layer III header comes out as FF FB 90 40.
  const int version = rate >= 32000 ? 3 : rate >= 16000 ? 2 : 0;
  const int rateIndex = (rate == 44100 || rate == 22050 || rate == 11025)   ? 0
                        : (rate == 48000 || rate == 24000 || rate == 12000) ? 1
                                                                            : 2;
  return {0xFF, static_cast<uint8_t>(0xE0 | (version << 3) | ((4 - layer) << 1) | 1),
          static_cast<uint8_t>((9 << 4) | (rateIndex << 2)),
          static_cast<uint8_t>(channels == 1 ? 0xC0 : 0x40)};
}

// Takes the length from the parser under test, so the builders and the expected offsets agree with
// it by construction; the FrameLengths test ties it to literal numbers.
size_t FrameLength(uint32_t rate, int channels, int layer = 3) {
  audio::MpegFrameHeader header;
  EXPECT_TRUE(audio::ReadMpegFrameHeader(Header(rate, channels, layer).data(), &header));
  return header.length;
}

// `count` frames with silent bodies.
Bytes Frames(uint32_t rate, int channels, int count, int layer = 3) {
  Bytes out;
  for (int i = 0; i < count; ++i) {
    Bytes frame = Header(rate, channels, layer);
    // The length counts the four header bytes, so resizing keeps them and fills the rest with
    // zeros. The next header then starts exactly where this frame ends, which chains the frames.
    frame.resize(FrameLength(rate, channels, layer), 0);
    out.insert(out.end(), frame.begin(), frame.end());
  }
  return out;
}

// An encoder's information frame: its tag right behind the side information.
Bytes InfoFrame(uint32_t rate, int channels) {
  Bytes frame = Frames(rate, channels, 1);
  // Side information is 17 or 32 bytes in MPEG-1 and 9 or 17 at the lower rates, for mono and
  // stereo. With the 4-byte header before it, the tag lands at byte 36 for 44.1 kHz stereo and at
  // byte 13 for 22.05 kHz mono.
  const size_t sideInfo = rate >= 32000 ? (channels == 1 ? 17 : 32) : (channels == 1 ? 9 : 17);
  std::memcpy(frame.data() + 4 + sideInfo, "Info", 4);
  return frame;
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Junk full of 0xFF bytes with a header of another format planted in it, once alone and once as two chained
// frames: neither is a run.
Bytes JunkWithFalseSyncs() {
  // The planted pieces must fit and not overlap: the lone header takes bytes 100 to 103, the pair
  // starts at 1000. The lone header has the same format as the 22.05 kHz mono parts, so following
  // such a part it must not be counted as one more frame.
  Bytes junk = test_support::PictureBytes(3000);
  const Bytes lone = Header(22050, 1);
  std::copy(lone.begin(), lone.end(), junk.begin() + 100);
  const Bytes pair = Frames(16000, 1, 2);
  std::copy(pair.begin(), pair.end(), junk.begin() + 1000);
  return junk;
}

// What one part should look like. Offsets are in bytes from the start of the file, and information
// frames are left out of both begin and frames.
struct Expected {
  uint64_t begin;
  uint64_t frames;
  uint32_t rate;
  int channels;
  int layer;
  uint64_t end = 0;  // 0: where its frames end, read without a gap
};

const size_t kMono22 = FrameLength(22050, 1);
const size_t kStereo44 = FrameLength(44100, 2);

// The division is rounded down, as these headers ask for no padding: 144 * 128000 / 44100 is
// 417.96, giving 417.
TEST(MpegSegments, FrameLengths) {
  EXPECT_EQ(kMono22, 261u);                   // 72 * 80 kbit/s / 22.05 kHz
  EXPECT_EQ(kStereo44, 417u);                 // 144 * 128 kbit/s / 44.1 kHz
  EXPECT_EQ(FrameLength(48000, 2, 2), 480u);  // layer II: 144 * 160 kbit/s / 48 kHz
}

TEST(MpegSegments, PartsOfOneFormatEach) {
  const Bytes id3v2 = test_support::Id3v2Tag(4000);
  const Bytes junk = JunkWithFalseSyncs();
  const Bytes oneFrame = Frames(44100, 2, 1);
  const std::string text = "not audio at all, 这不是音频\r\n";
  struct Case {
    const char* what;
    Bytes file;
    std::vector<Expected> parts;
  };
  // Offsets add up what lies before a part. With information frames, the first part begins at 261
  // and the second at 21 * 261 + 417 = 5898. Two frames are enough when they are the whole file,
  // but not as a change of format after a longer run.
  const Case cases[] = {
      {"one format", Frames(44100, 2, 20), {{0, 20, 44100, 2, 3}}},
      {"joined: 22.05 kHz mono, then 44.1 kHz stereo",
       Join({Frames(22050, 1, 20), Frames(44100, 2, 30)}),
       {{0, 20, 22050, 1, 3}, {20 * kMono22, 30, 44100, 2, 3}}},
      {"joined with the first part's ID3v1 tag and the second's ID3v2 tag between",
       Join({Frames(22050, 1, 20), test_support::Id3v1Tag(), id3v2, Frames(44100, 2, 30)}),
       {{0, 20, 22050, 1, 3}, {20 * kMono22 + 128 + id3v2.size(), 30, 44100, 2, 3}}},
      {"joined with junk between",
       Join({Frames(22050, 1, 20), junk, Frames(44100, 2, 30)}),
       {{0, 20, 22050, 1, 3}, {20 * kMono22 + junk.size(), 30, 44100, 2, 3}}},
      {"each part behind its information frame",
       Join({InfoFrame(22050, 1), Frames(22050, 1, 20), InfoFrame(44100, 2), Frames(44100, 2, 30)}),
       {{kMono22, 20, 22050, 1, 3}, {21 * kMono22 + kStereo44, 30, 44100, 2, 3}}},
      {"false syncs in junk inside one part do not split it",
       Join({Frames(44100, 2, 10), junk, Frames(44100, 2, 10)}),
       {{0, 20, 44100, 2, 3, 20 * kStereo44 + junk.size()}}},
      {"false syncs in junk before the first frame",
       Join({junk, Frames(44100, 2, 20)}),
       {{junk.size(), 20, 44100, 2, 3}}},
      {"a file of two frames", Frames(44100, 2, 2), {{0, 2, 44100, 2, 3}}},
      {"the last frame cut short",
       Join({Frames(44100, 2, 10), Bytes(oneFrame.begin(), oneFrame.begin() + 100)}),
       {{0, 10, 44100, 2, 3}}},
      {"two frames of another format at the end are no part",
       Join({Frames(44100, 2, 20), Frames(22050, 1, 2)}),
       {{0, 20, 44100, 2, 3}}},
      {"back to the first format",
       Join({Frames(22050, 1, 10), Frames(44100, 2, 10), Frames(22050, 1, 10)}),
       {{0, 10, 22050, 1, 3},
        {10 * kMono22, 10, 44100, 2, 3},
        {10 * kMono22 + 10 * kStereo44, 10, 22050, 1, 3}}},
      {"a layer II part",
       Join({Frames(44100, 2, 10), Frames(48000, 2, 10, 2)}),
       {{0, 10, 44100, 2, 3}, {10 * kStereo44, 10, 48000, 2, 2}}},
      {"no frames at all", Bytes(text.begin(), text.end()), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The callback's context is a non-const pointer and the case is const, hence the copy.
    Bytes file = c.file;
    const auto parts = audio::ScanMpegSegments(&ReadMemory, &file, {0, file.size()});
    // Has to stop the test on a mismatch, since the loop below indexes c.parts by the scanner's
    // count.
    ASSERT_EQ(parts.size(), c.parts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
      SCOPED_TRACE(i);
      const audio::MpegSegment& got = parts[i];
      const Expected& want = c.parts[i];
      EXPECT_EQ(got.begin, want.begin);
      EXPECT_EQ(got.frames, want.frames);
      EXPECT_EQ(got.end, want.end != 0
                             ? want.end
                             : got.begin + want.frames * FrameLength(want.rate, want.channels, want.layer));
      EXPECT_EQ(got.format, (audio::MpegFormat{want.rate, want.channels, want.layer}));
      EXPECT_EQ(got.first.rate, want.rate);
      // A frame holds 576 samples per channel in layer III below 32 kHz and 1152 otherwise, so 20
      // frames at 22.05 kHz give 11520.
      EXPECT_EQ(got.samples, want.frames * (want.layer == 3 && want.rate < 32000 ? 576 : 1152));
    }
  }
}

TEST(MpegSegments, StopsAtTheLongestSoundAndOnReadErrors) {
  // Eleven minutes of 22.05 kHz mono at 26 ms a frame: the scan stops once ten minutes are found.
  const Bytes file = Frames(22050, 1, 11 * 60 * 22050 / 576);
  // Casting const away is harmless here because ReadMemory turns the context back into a const
  // pointer and only copies from it.
  const auto parts = audio::ScanMpegSegments(&ReadMemory, const_cast<Bytes*>(&file), {0, file.size()});
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_NEAR(static_cast<double>(parts[0].samples) / 22050, 600.0, 0.1);
  EXPECT_EQ(parts[0].end, file.size()) << "the part runs on to the end of the audio";

  // Ignores its context, so null can be passed. A failed read is expected to yield an empty list.
  auto failing = [](void*, uint64_t, uint8_t*, size_t) { return false; };
  EXPECT_TRUE(audio::ScanMpegSegments(failing, nullptr, {0, 100000}).empty());
}

}  // namespace
