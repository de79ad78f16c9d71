// A long sound with two readers, as when a sound plays on the main output and on the monitor: the leading
// reader drives the window, and a slower one reads behind it. Everything runs on the test's thread, the
// writer's appends between the readers' reads, so each case is the same interleaving at every run.
#include "audio/decoded_sound.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr uint32_t kRate = 8000;
constexpr uint64_t kBlock = audio::DecodedSound::kBlockFrames;
constexpr uint64_t kBehind = uint64_t{kRate} * audio::DecodedSound::kBehindSeconds;

// Frame n holds the low 15 bits of n, so that every frame read can be checked.
int16_t Sample(uint64_t frame) { return static_cast<int16_t>(frame & 0x7FFF); }

// A sound too long to keep whole (it is kept whole up to one block), with the frames the window takes.
struct LongSound {
  audio::DecodedSound sound{kRate, kBlock};
  uint64_t written = 0;
  LongSound() { sound.SetChannels(1); }

  // Appends what the window takes now.
  void Fill() {
    std::vector<int16_t> piece(5000);
    for (;;) {
      for (size_t i = 0; i < piece.size(); ++i) piece[i] = Sample(written + i);
      const size_t taken = sound.Append(piece.data(), piece.size());
      written += taken;
      if (taken < piece.size()) return;
    }
  }

  // One pass of a voice: from `*position` (or where BeginRead moves it), up to `frames` frames, each
  // checked. Returns the position the pass began at.
  uint64_t Read(int reader, uint64_t* position, size_t frames) {
    uint64_t end = 0;
    const uint64_t from = sound.BeginRead(reader, *position, &end);
    uint64_t at = from;
    while (at < from + frames && at < end) {
      size_t count = 0;
      const int16_t* run = sound.Run(at, static_cast<size_t>(from + frames - at), &count);
      if (count == 0) break;
      for (size_t i = 0; i < count; ++i) {
        if (run[i] != Sample(at + i)) {
          ADD_FAILURE() << "frame " << at + i << " holds " << run[i];
          break;
        }
      }
      at += count;
    }
    *position = at;
    sound.EndRead(reader, at);
    return from;
  }

  // The leader plays on to `target` with the writer keeping up.
  void Lead(int reader, uint64_t* position, uint64_t target) {
    while (*position < target) {
      Fill();
      const uint64_t before = *position;
      Read(reader, position, 3000);
      ASSERT_GT(*position, before) << "the leader is stuck at " << before;
    }
  }
};

// A reader in the middle of a block (its render pass began, the device buffer is being filled) keeps that
// block: the leader plays on and the writer appends past it, and the frames it is reading stay where they
// were. Once the reader has left, the writer goes on.
TEST(DecodedSoundReaders, ATrailingReaderInsideABlockKeepsIt) {
  LongSound s;
  const int lead = s.sound.AddReader(), trailing = s.sound.AddReader();
  ASSERT_GE(trailing, 0);
  s.Fill();
  ASSERT_TRUE(s.sound.Windowed());
  uint64_t position = 0;
  s.Lead(lead, &position, s.sound.KeptStartFrames() + 4 * kBlock);

  // The trailing reader begins a pass a second behind the leader and takes the run it will copy from.
  const uint64_t inside = position - kRate;
  uint64_t end = 0;
  ASSERT_EQ(s.sound.BeginRead(trailing, inside, &end), inside);
  size_t count = 0;
  const int16_t* run = s.sound.Run(inside, 2000, &count);
  ASSERT_NE(run, nullptr);
  ASSERT_GT(count, 0u);

  // Meanwhile the leader plays on as far as the writer can go, several blocks past the trailing reader,
  // far enough that the window has left the reader's block well behind.
  const uint64_t writtenBefore = s.written;
  for (int pass = 0; pass < 200; ++pass) {
    const uint64_t before = position;
    s.Read(lead, &position, 3000);
    s.Fill();
    if (position == before) break;
  }
  ASSERT_GT(position, inside + kBehind + 2 * kBlock) << "the leader did not get far enough for the case";

  for (size_t i = 0; i < count; ++i) {
    if (run[i] != Sample(inside + i)) {
      ADD_FAILURE() << "frame " << inside + i << " under the trailing reader now holds " << run[i];
      break;
    }
  }
  s.sound.EndRead(trailing, inside + count);

  // The reader has left its block: the writer and the leader go on.
  const uint64_t writtenWhileReading = s.written;
  EXPECT_GT(writtenWhileReading, writtenBefore);
  s.Lead(lead, &position, position + 3 * kBlock);
  EXPECT_GT(s.written, writtenWhileReading + kBlock);
  s.sound.RemoveReader(trailing);
  s.sound.RemoveReader(lead);
}

// A reader that lags the leader by less than the frames kept behind it (as the monitor lags the main
// output by its latency) plays on from its own position at every pass, never moved forward, and reads the
// right frames, while both play on through the window.
TEST(DecodedSoundReaders, AReaderLaggingLessThanTheMarginIsNeverMoved) {
  for (const uint64_t lag : {uint64_t{1}, uint64_t{2500}, kBlock, kBehind - 1}) {
    SCOPED_TRACE(testing::Message() << "lagging " << lag << " frames");
    LongSound s;
    const int lead = s.sound.AddReader(), trailing = s.sound.AddReader();
    s.Fill();
    ASSERT_TRUE(s.sound.Windowed());
    uint64_t position = 0;
    s.Lead(lead, &position, s.sound.KeptStartFrames() + 2 * kBlock);
    uint64_t behind = position - lag;
    // Passes of several lengths, so that the two positions fall at every offset in a block.
    for (int pass = 0; pass < 400; ++pass) {
      const size_t frames = 1000 + 37 * static_cast<size_t>(pass % 50);
      s.Read(lead, &position, frames);
      const uint64_t wanted = behind;
      ASSERT_EQ(s.Read(trailing, &behind, frames), wanted) << "pass " << pass << ": moved forward";
      ASSERT_EQ(behind, wanted + frames) << "pass " << pass << ": a short read";
      ASSERT_EQ(position - behind, lag);
      s.Fill();
    }
    EXPECT_GT(behind, s.sound.KeptStartFrames() + 10 * kBlock);
  }
}

}  // namespace
