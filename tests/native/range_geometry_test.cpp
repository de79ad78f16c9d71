// The slider, progress bar and up-down arithmetic: fills that never run past their bar and never divide by
// zero, whatever range a control reports.
#include "skin/controls/range_geometry.h"

#include <gtest/gtest.h>

#include <climits>

namespace skin::controls {
namespace {

TEST(FilledLength, RangesOfAllKinds) {
  struct Case {
    long long position, low, high;
    int length, filled;
  };
  const Case cases[] = {
      {50, 0, 100, 200, 100},     // half of 0..100 over 200 pixels
      {0, 0, 100, 200, 0},        // nothing yet
      {100, 0, 100, 200, 200},    // full
      {150, 100, 200, 200, 100},  // a range that does not start at 0: half, not 150 / 100 of the bar
      {100, 100, 200, 200, 0},    // at its start
      {-25, -50, 50, 100, 25},    // negative ranges
      {300, 0, 100, 200, 200},    // past the end: held to the bar
      {-5, 0, 100, 200, 0},       // before the start
      {7, 5, 5, 200, 0},          // empty range
      {7, 10, 5, 200, 0},         // reversed range
      {50, 0, 100, 0, 0},         // a bar without pixels
      {50, 0, 100, -10, 0},
      {INT_MAX, INT_MIN, INT_MAX, 1000, 1000},  // the widest 32-bit range
      {0, INT_MIN, INT_MAX, 1000, 500},
      {1, 0, 3, 200, 66},  // rounded down
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FilledLength(c.position, c.low, c.high, c.length), c.filled)
        << c.position << " of " << c.low << ".." << c.high << " over " << c.length;
  }
}

TEST(ProgressBarBox, HorizontalFromTheLeftVerticalFromTheBottom) {
  const BarBox horizontal = ProgressBarBox(50, 0, 100, 200, 20, false);
  EXPECT_EQ(horizontal.x, 0);
  EXPECT_EQ(horizontal.y, 0);
  EXPECT_EQ(horizontal.width, 100);
  EXPECT_EQ(horizontal.height, 20);
  const BarBox vertical = ProgressBarBox(25, 0, 100, 20, 200, true);
  EXPECT_EQ(vertical.x, 0);
  EXPECT_EQ(vertical.y, 150);
  EXPECT_EQ(vertical.width, 20);
  EXPECT_EQ(vertical.height, 50);
  EXPECT_TRUE(ProgressBarBox(10, 10, 10, 200, 20, false).Empty());
  EXPECT_TRUE(ProgressBarBox(10, 10, 10, 20, 200, true).Empty());
  EXPECT_TRUE(ProgressBarBox(0, 0, 100, 200, 20, false).Empty());
}

TEST(SliderThumb, ElevenPixelsOnHoverFourOtherwise) {
  struct Case {
    bool hovered;
    int ticks;
    bool atMaximum;
    float along, across, diameter;
  };
  const Case cases[] = {
      {true, 1, false, 40.0f, 6.0f, 11.0f},  // ticks below: 4 pixels above the bar's top
      {true, 0, false, 40.0f, 8.0f, 11.0f},  // ticks on top: moved down 2
      {true, 2, false, 40.0f, 7.0f, 11.0f},  // ticks on both sides: moved down 1
      {true, 3, true, 40.0f, 6.0f, 11.0f},   // the hovered thumb does not move at the end
      {false, 1, false, 40.0f, 9.5f, 4.0f},  // the dot
      {false, 0, true, 48.0f, 9.5f, 4.0f},   // at the maximum, 8 pixels on
  };
  for (const Case& c : cases) {
    const ThumbCircle circle = SliderThumb(40, 10.0f, c.hovered, c.ticks, c.atMaximum);
    EXPECT_FLOAT_EQ(circle.along, c.along);
    EXPECT_FLOAT_EQ(circle.across, c.across);
    EXPECT_FLOAT_EQ(circle.diameter, c.diameter);
  }
}

TEST(SelectionLength, ShareOfTheRangeNeverPastTheChannel) {
  struct Case {
    long long start, end, low, high;
    int channel, length;
  };
  const Case cases[] = {
      {20, 70, 0, 100, 200, 100},
      {20, 70, 0, 0, 200, 0},         // a range maximum of 0: nothing, and no division by zero
      {20, 70, 50, 50, 200, 0},       // any empty range
      {70, 20, 0, 100, 200, 0},       // reversed selection
      {-500, 500, 0, 100, 200, 200},  // a selection wider than the range is held to the channel
      {0, 100, 0, 100, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SelectionLength(c.start, c.end, c.low, c.high, c.channel), c.length)
        << c.start << ".." << c.end << " of " << c.low << ".." << c.high;
  }
}

TEST(UpDownHalf, PastTheCentreLine) {
  EXPECT_EQ(UpDownHalf(5, 10, 17, 20, false), 0);  // on the centre line: still the upper half
  EXPECT_EQ(UpDownHalf(5, 11, 17, 20, false), 1);
  EXPECT_EQ(UpDownHalf(8, 30, 17, 20, true), 0);
  EXPECT_EQ(UpDownHalf(9, 0, 17, 20, true), 1);
}

}  // namespace
}  // namespace skin::controls

namespace skin::controls {
namespace {

TEST(SliderTickPlacement, NoTicksFirstThenTopBeforeBoth) {
  struct Case {
    unsigned long style;
    int placement;
  };
  const Case cases[] = {
      {0, 1},                                    // bottom (or right), the default
      {kTicksTop, 0},                            // top (or left)
      {kTicksBoth, 2},                           // both sides
      {kTicksTop | kTicksBoth, 0},               // both bits: the top is asked first
      {kTicksNone | kTicksTop | kTicksBoth, 3},  // no ticks wins over any side
      {kTicksNone, 3},
      {0x2 | kTicksBoth, 2},  // vertical changes nothing of the rule
  };
  for (const Case& c : cases) EXPECT_EQ(SliderTickPlacement(c.style), c.placement) << std::hex << c.style;
}

}  // namespace
}  // namespace skin::controls
