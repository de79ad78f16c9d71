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

TEST(DecodedSound, GrowsAcrossBlocks) {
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
  // Past the whole-sound size given, within the last block it rounds up to: still kept whole.
  EXPECT_EQ(sound.Append(pcm.samples.data() + (block - 10) * 2, block + 110), block + 110);
  EXPECT_FALSE(sound.Windowed());
  sound.Finish();
  EXPECT_TRUE(sound.Complete());
  EXPECT_EQ(sound.WaitForFrames(1u << 30), 2 * block + 100);

  // Runs stop at block ends and at the last frame; read together they are the frames appended.
  const int16_t* run = sound.Run(block - 4, 100, &count);
  EXPECT_EQ(count, 4u);
  EXPECT_EQ(run[0], pcm.samples[(block - 4) * 2]);
  sound.Run(2 * block + 90, 100, &count);
  EXPECT_EQ(count, 10u);
  const audio::PcmSound copy = sound.ToPcm();
  EXPECT_EQ(copy.Frames(), 2 * block + 100);
  EXPECT_TRUE(std::equal(copy.samples.begin(), copy.samples.end(), pcm.samples.begin()));
  EXPECT_EQ(sound.Bytes(), (2 * block + 100) * 4);
}

// Frame n of the long sound below holds the low 15 bits of n: every frame read can be checked.
int16_t CounterSample(uint64_t frame) { return static_cast<int16_t>(frame & 0x7FFF); }

struct CounterWriter {
  audio::DecodedSound& sound;
  uint64_t next = 0;
  std::vector<int16_t> piece;
  // Appends as much as the window takes now, in pieces of `frames`.
  void Fill(size_t frames) {
    for (;;) {
      piece.resize(frames);
      for (size_t i = 0; i < frames; ++i) piece[i] = CounterSample(next + i);
      const size_t taken = sound.Append(piece.data(), frames);
      next += taken;
      if (taken < frames) return;
    }
  }
};

// Reads up to `frames` frames as a voice does; returns how many, checking each against the counter.
size_t ReadCounted(const audio::DecodedSound& sound, int reader, uint64_t* position, size_t frames) {
  uint64_t end = 0;
  uint64_t at = sound.BeginRead(reader, *position, &end);
  size_t read = 0;
  while (read < frames && at < end) {
    size_t count = 0;
    const int16_t* run = sound.Run(at, frames - read, &count);
    if (count == 0) break;
    for (size_t i = 0; i < count; ++i) {
      if (run[i] != CounterSample(at + i)) {
        ADD_FAILURE() << "frame " << at + i << " holds " << run[i];
        break;
      }
    }
    at += count;
    read += count;
  }
  *position = at;
  sound.EndRead(reader, at);
  return read;
}

// A sound longer than it may be kept whole keeps its start and a window around its leading reader: the
// memory stays bounded however far it plays, a trailing reader moves up to the window, and a restart of
// the leader rewinds the window behind the kept start.
TEST(DecodedSound, LongSoundPlaysThroughAWindow) {
  const size_t block = audio::DecodedSound::kBlockFrames;
  constexpr uint32_t kRate = 8000;
  audio::DecodedSound sound(kRate, block);
  sound.SetChannels(1);
  const uint64_t kept = sound.KeptStartFrames();
  const int lead = sound.AddReader();
  ASSERT_GE(lead, 0);
  CounterWriter writer{sound};
  writer.Fill(5000);
  ASSERT_TRUE(sound.Windowed()) << "held back as the window filled";
  const size_t mostBlocks = sound.BlocksHeld();
  EXPECT_GT(writer.next, kept);

  // Plays 60 blocks' worth: the writer is held to the window, never more memory than at the start.
  uint64_t position = 0;
  while (position < 60 * block) {
    ASSERT_GT(ReadCounted(sound, lead, &position, 3000), 0u) << "at " << position;
    writer.Fill(5000);
    ASSERT_LE(sound.BlocksHeld(), mostBlocks);
    ASSERT_FALSE(sound.NeedsRewind());
  }
  EXPECT_LT(writer.next, position + 2 * uint64_t{kRate} * audio::DecodedSound::kAheadSeconds);

  // A reader far behind (as a second output that lags) goes on from the window's start, not from freed
  // memory, and holds nothing back.
  const int trailing = sound.AddReader();
  uint64_t behind = kept + 10;
  ASSERT_GT(ReadCounted(sound, trailing, &behind, 100), 0u);
  EXPECT_GT(behind, position - uint64_t{kRate} * audio::DecodedSound::kBehindSeconds - block);
  sound.RemoveReader(trailing);

  // The leader restarts: the kept start plays at once, and the window comes back behind it.
  position = 0;
  ASSERT_EQ(ReadCounted(sound, lead, &position, 1000), 1000u);
  ASSERT_TRUE(sound.NeedsRewind());
  ASSERT_TRUE(sound.Rewind(1000));
  EXPECT_EQ(sound.Frames(), kept);
  writer.next = kept;
  writer.Fill(5000);
  while (position < kept + 5 * block) {
    ASSERT_GT(ReadCounted(sound, lead, &position, 3000), 0u) << "at " << position;
    writer.Fill(5000);
    ASSERT_LE(sound.BlocksHeld(), mostBlocks);
  }
  sound.RemoveReader(lead);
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
