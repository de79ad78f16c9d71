#include "audio/fill_target.h"

#include <gtest/gtest.h>

namespace audio {
namespace {

TEST(ChooseSharedPeriodTest, SmallestAllowedMultiple) {
  struct Case {
    uint32_t fundamental, minimum, maximum, expected;
  };
  const Case cases[] = {
      {48, 144, 480, 144},   // the minimum is a multiple already
      {128, 200, 480, 256},  // rounded up to the next multiple
      {480, 480, 480, 480},  // a device that offers only its default period
      {128, 400, 480, 0},    // the next multiple lies past the maximum
      {0, 128, 480, 0},      // nonsense from a driver
      {48, 480, 144, 0},     // a minimum past the maximum
      {48, 0, 480, 48},      // a zero minimum still gives a period
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseSharedPeriod(c.fundamental, c.minimum, c.maximum), c.expected)
        << c.fundamental << " " << c.minimum << " " << c.maximum;
  }
}

TEST(FillTargetTest, TargetIsAPeriodAndAMarginWithinTheBuffer) {
  struct Case {
    uint32_t period, buffer, rate, target;
  };
  const Case cases[] = {
      {480, 1440, 48000, 720},    // 10 ms period: half a period of margin
      {128, 1056, 48000, 224},    // 128-frame period: the 2 ms floor (96 frames) wins
      {441, 882, 44100, 661},     // 44.1 kHz: 220 frames of margin
      {480, 600, 48000, 600},     // a buffer with little room: the margin is what is left
      {480, 480, 48000, 480},     // a buffer of one period: kept full
      {0, 1440, 48000, 1440},     // no period known: kept full, as before
      {2000, 1440, 48000, 1440},  // a period past the buffer: kept full
  };
  for (const Case& c : cases) {
    const FillTarget fill(c.period, c.buffer, c.rate);
    EXPECT_EQ(fill.Target(), c.target) << c.period << " " << c.buffer;
    EXPECT_LE(fill.Target(), c.buffer);
  }
}

TEST(FillTargetTest, FramesToWriteTopsUpToTheTarget) {
  const FillTarget fill(480, 1440, 48000);  // target 720
  struct Case {
    uint32_t padding, frames;
  };
  const Case cases[] = {{0, 720}, {240, 480}, {719, 1}, {720, 0}, {1440, 0}};
  for (const Case& c : cases) EXPECT_EQ(fill.FramesToWrite(c.padding), c.frames) << c.padding;
}

// Wake-ups on time leave the margin alone; a late one grows it by what was missing; a run dry while a
// sound plays is a glitch and grows it by at least half a period.
TEST(FillTargetTest, MarginFollowsLateWakeups) {
  struct Case {
    const char* what;
    uint32_t padding;
    bool deviceEvent, soundQueued;
    uint32_t lateFrames, margin;
    uint64_t late, glitches;
  };
  const Case cases[] = {
      {"on time", 240, true, true, 0, 240, 0, 0},
      {"a little early or late", 130, true, true, 110, 240, 0, 0},
      {"late by 140 frames", 100, true, true, 140, 380, 1, 0},
      {"late by a few frames past half", 119, true, false, 0, 361, 1, 0},
      {"late, only silence queued", 0, true, false, 0, 480, 1, 0},
      {"dry while a sound plays", 0, true, true, 0, 480, 1, 1},
      {"dry after a 15 ms stall: grows by the stall", 0, true, true, 720, 960, 1, 1},
      {"dry after a 300 ms stall: two periods at most", 0, true, true, 14400, 1200, 1, 1},
      {"dry, seen at a press", 0, false, true, 0, 480, 0, 1},
      {"low at a press: not a device wake-up", 10, false, true, 0, 240, 0, 0},
  };
  for (const Case& c : cases) {
    FillTarget fill(480, 4800, 48000);  // a 100 ms buffer: room to grow
    fill.Observe(c.padding, c.deviceEvent, c.soundQueued, c.lateFrames);
    EXPECT_EQ(fill.Margin(), c.margin) << c.what;
    EXPECT_EQ(fill.Target(), 480 + c.margin) << c.what;
    EXPECT_EQ(fill.LateWakeups(), c.late) << c.what;
    EXPECT_EQ(fill.Glitches(), c.glitches) << c.what;
  }
}

TEST(FillTargetTest, MarginNeverPassesTheBuffer) {
  FillTarget fill(480, 1440, 48000);
  for (int i = 0; i < 100; ++i) fill.Observe(0, true, true);
  EXPECT_EQ(fill.Target(), 1440u);
  EXPECT_EQ(fill.FramesToWrite(0), 1440u);
  EXPECT_EQ(fill.Glitches(), 100u);
}

TEST(FillTargetTest, MarginShrinksBackAfterACleanStretch) {
  FillTarget fill(480, 1440, 48000);
  fill.Observe(0, true, true);  // margin 480
  ASSERT_EQ(fill.Margin(), 480u);
  ASSERT_EQ(fill.CleanEventsToShrink(), 3000u);  // 30 s of 10 ms periods
  // On-time wake-ups now see the new margin queued.
  for (uint32_t i = 0; i + 1 < fill.CleanEventsToShrink(); ++i) fill.Observe(480, true, true);
  EXPECT_EQ(fill.Margin(), 480u);
  fill.Observe(480, true, true);
  EXPECT_EQ(fill.Margin(), 420u);  // an eighth of a period back
  for (int i = 0; i < 10 * 3000; ++i) fill.Observe(fill.Margin(), true, true);
  EXPECT_EQ(fill.Margin(), fill.MinimumMargin());
  EXPECT_EQ(fill.HighestTarget(), 960u);
  EXPECT_EQ(fill.LateWakeups(), 1u);
}

// Presses wake the thread between device events; they neither count as clean stretches nor shrink.
TEST(FillTargetTest, PressesDoNotShrinkTheMargin) {
  FillTarget fill(480, 1440, 48000);
  fill.Observe(0, true, true);
  for (int i = 0; i < 10000; ++i) fill.Observe(700, false, true);
  EXPECT_EQ(fill.Margin(), 480u);
  EXPECT_EQ(fill.DeviceEvents(), 1u);
}

}  // namespace
}  // namespace audio

namespace audio {
namespace {

// After a long stall the margin comes back by a quarter of its growth per clean stretch, not by a fixed
// small step that would take half an hour.
TEST(FillTargetTest, LargeGrowthComesBackGeometrically) {
  FillTarget fill(480, 4800, 48000);
  for (int i = 0; i < 5; ++i) fill.Observe(0, true, true, 14400);
  ASSERT_EQ(fill.Margin(), 4320u);  // the whole buffer's room
  for (uint32_t i = 0; i < fill.CleanEventsToShrink(); ++i) fill.Observe(fill.Margin(), true, true);
  EXPECT_EQ(fill.Margin(), 4320u - (4320u - 240u) / 4);
  int stretches = 1;
  while (fill.Margin() > fill.MinimumMargin()) {
    for (uint32_t i = 0; i < fill.CleanEventsToShrink(); ++i) fill.Observe(fill.Margin(), true, true);
    ++stretches;
  }
  EXPECT_LE(stretches, 20);  // under ten minutes of clean playback
}

}  // namespace
}  // namespace audio
