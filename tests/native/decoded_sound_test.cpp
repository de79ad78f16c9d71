#include "audio/decoded_sound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

#include "audio/resampler.h"

namespace {

audio::PcmSound Noise(uint32_t rate, uint16_t channels, size_t frames) {
  audio::PcmSound s;
  s.rate = rate;
  s.channels = channels;
  uint32_t x = 1;
  for (size_t i = 0; i < frames * channels; ++i) {
    x = x * 1103515245u + 12345u;
    s.samples.push_back(static_cast<int16_t>((x >> 16) & 0x3FFF) - 0x2000);
  }
  return s;
}

// A sound converted in the pieces a decoder hands over is the sound converted whole, frame for frame.
TEST(RateConverter, PiecesGiveExactlyTheWholeConversion) {
  struct Case {
    uint32_t from, to;
    uint16_t channels;
  };
  for (const Case& c :
       {Case{44100, 48000, 2}, Case{8000, 192000, 1}, Case{48000, 22050, 2},
        Case{44100, 47999, 1} /* no simple ratio */, Case{44101, 48000, 2}, Case{48000, 48000, 2}}) {
    const audio::PcmSound in = Noise(c.from, c.channels, 20000);
    audio::PcmSound whole;
    ASSERT_TRUE(audio::Resample(in, c.to, &whole));
    for (size_t piece : {size_t{1}, size_t{7}, size_t{1152}, size_t{20000}}) {
      SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << " in pieces of " << piece);
      audio::RateConverter converter;
      ASSERT_TRUE(converter.Start(c.from, c.to, c.channels));
      std::vector<int16_t> out;
      for (size_t at = 0; at < in.Frames(); at += piece) {
        const size_t n = std::min(piece, in.Frames() - at);
        converter.Push(in.samples.data() + at * c.channels, n, &out);
      }
      converter.Finish(&out);
      EXPECT_EQ(out, whole.samples);
    }
  }
  audio::RateConverter converter;
  EXPECT_FALSE(converter.Start(44100, 48000, 3));
  EXPECT_FALSE(converter.Start(100, 48000, 1));
}

TEST(DecodedSound, GrowsAcrossBlocksUpToItsLimit) {
  const size_t block = audio::DecodedSound::kBlockFrames;
  const audio::PcmSound pcm = Noise(48000, 2, 2 * block + 100);
  audio::DecodedSound sound(48000, 2 * block + 50);
  sound.SetChannels(2);
  EXPECT_EQ(sound.Frames(), 0u);
  size_t count = 99;
  EXPECT_EQ(sound.Run(0, 10, &count), nullptr);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(sound.Append(pcm.samples.data(), block - 10), block - 10);
  EXPECT_EQ(sound.Frames(), block - 10);
  EXPECT_FALSE(sound.Complete());
  // The rest is more than the limit: it takes what fits.
  EXPECT_EQ(sound.Append(pcm.samples.data() + (block - 10) * 2, block + 110), block + 60);
  EXPECT_TRUE(sound.Full());
  EXPECT_EQ(sound.Append(pcm.samples.data(), 5), 0u);
  sound.Finish();
  EXPECT_TRUE(sound.Complete());
  EXPECT_EQ(sound.WaitForFrames(1u << 30), 2 * block + 50);

  // Runs stop at block ends and at the last frame; read together they are the frames appended.
  const int16_t* run = sound.Run(block - 4, 100, &count);
  EXPECT_EQ(count, 4u);
  EXPECT_EQ(run[0], pcm.samples[(block - 4) * 2]);
  sound.Run(2 * block + 40, 100, &count);
  EXPECT_EQ(count, 10u);
  const audio::PcmSound copy = sound.ToPcm();
  EXPECT_EQ(copy.Frames(), 2 * block + 50);
  EXPECT_TRUE(std::equal(copy.samples.begin(), copy.samples.end(), pcm.samples.begin()));
  EXPECT_EQ(sound.Bytes(), (2 * block + 50) * 4);
}

TEST(DecodedSound, ReaderWaitsForTheWriter) {
  audio::DecodedSound sound(8000, 100000);
  sound.SetChannels(1);
  std::thread writer([&] {
    const std::vector<int16_t> piece(1000, 7);
    for (int i = 0; i < 50; ++i) sound.Append(piece.data(), piece.size());
    sound.Finish();
  });
  EXPECT_GE(sound.WaitForFrames(20000), 20000u);
  sound.WaitUntilComplete();
  EXPECT_EQ(sound.Frames(), 50000u);
  writer.join();
}

}  // namespace
