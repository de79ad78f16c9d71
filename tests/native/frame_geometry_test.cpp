// The drawn frame's arithmetic: colour conversion, corner clamping, the caption button strip and its hit
// test, the resize zones, the status strip, and the hover-glow timetable.
#include "skin/frame_geometry.h"

#include <gtest/gtest.h>

#include <vector>

#include "skin/colour.h"

namespace skin {
namespace {

// The input holds red in its low byte, the output holds blue there, and green stays in place. With
// 0xDDCA22 and alpha 60 (0x3C), 0x22 moves up, 0xDD moves down, and the result is 0x3C22CADD.
TEST(Colour, ToArgbSwapsRedAndBlueAndPutsTheAlphaOnTop) {
  struct Case {
    Colour colour;
    int alpha;
    bool useAlpha;
    // With useAlpha false the alpha argument is ignored and the pixel is opaque: 120 still gives
    // 0xFF on top.
    Argb expected;
  };
  const Case cases[] = {
      {0xDDCA22, 60, true, 0x3C22CADD},
      {0xFFFFFF, 120, false, 0xFFFFFFFF},
      {0x0000FF, 255, true, 0xFFFF0000},  // GDI red
      {0xFF8800, 0, true, 0x000088FF},
      {0x123456, 300, true, 0x2C563412},  // only the low byte of an alpha counts
  };
  for (const Case& c : cases)
    EXPECT_EQ(ToArgb(c.colour, c.alpha, c.useAlpha), c.expected) << std::hex << c.colour;
}

TEST(RoundedRect, CornerSizeIsKeptBetweenOneAndAHundred) {
  EXPECT_EQ(ClampCornerRadius(0), 1);
  EXPECT_EQ(ClampCornerRadius(-7), 1);
  EXPECT_EQ(ClampCornerRadius(150), 100);
  EXPECT_EQ(ClampCornerRadius(5), 5);
  // The radius 150 is clamped to 100 before the arcs are placed, so the first arc starts at 10 +
  // 100 - 100 = 10. The second arc is expected one unit wider than the first.
  auto arcs = RoundedRectArcs(10, 20, 100, 50, 150);
  EXPECT_FLOAT_EQ(arcs[0].width, 100.0f);
  EXPECT_FLOAT_EQ(arcs[0].x, 10.0f);  // x + w - r
  EXPECT_FLOAT_EQ(arcs[1].width, 101.0f);
  // A radius of 0 becomes 1, so the arcs keep a size of one pixel and the lower one starts at 0 +
  // 30 - 1 = 29.
  arcs = RoundedRectArcs(0, 0, 40, 30, 0);
  EXPECT_FLOAT_EQ(arcs[3].width, 1.0f);
  EXPECT_FLOAT_EQ(arcs[3].startAngle, 180.0f);
  EXPECT_FLOAT_EQ(arcs[2].y, 29.0f);  // y + h - r
}

TEST(CaptionHeight, BelowTwentyFiveIsRaised) {
  EXPECT_EQ(CaptionHeightFor(20), 25);
  EXPECT_EQ(CaptionHeightFor(0), 25);
  EXPECT_EQ(CaptionHeightFor(24), 25);
  EXPECT_EQ(CaptionHeightFor(25), 25);
  EXPECT_EQ(CaptionHeightFor(30), 30);
}

// Reduces the buttons to their commands, so one comparison checks both which buttons exist and
// their order.
std::vector<int> Commands(const std::vector<CaptionButtonBox>& buttons) {
  std::vector<int> commands;
  for (const auto& b : buttons) commands.push_back(b.command);
  return commands;
}

TEST(CaptionButtons, StandardButtonsInTheirOrder) {
  EXPECT_EQ(
      Commands(StandardCaptionButtons(true, true, true, true)),
      (std::vector<int>{kCommandHelp, kCommandMainMenu, kCommandMinimize, kCommandMaximize, kCommandClose}));
  // The close button depends on none of the flags: it remains when all four are false, and it
  // stays last when others join it.
  EXPECT_EQ(Commands(StandardCaptionButtons(false, false, false, false)), (std::vector<int>{kCommandClose}));
  EXPECT_EQ(Commands(StandardCaptionButtons(false, true, true, true)),
            (std::vector<int>{kCommandMainMenu, kCommandMinimize, kCommandMaximize, kCommandClose}));
}

TEST(CaptionButtons, MainWindowStripLayout) {
  // The main window: main menu, minimise, maximise, close on a 594-pixel client area.
  auto buttons = StandardCaptionButtons(false, true, true, true);
  ButtonStrip strip;
  // The width is set before the layout, which places the strip's left edge from it. It sums 26 per
  // ordinary button, 38 for close, one pixel between neighbours and 3 more: 78 + 38 + 3 + 3 = 122.
  strip.width = ButtonStripWidth(buttons);
  EXPECT_EQ(strip.width, 26 * 3 + 38 + 3 + 3);
  LayoutCaptionButtons(594, strip, buttons);
  EXPECT_EQ(strip.x, 594 - strip.width + 1);
  EXPECT_EQ(strip.height, 22);
  for (size_t i = 0; i < buttons.size(); ++i) {
    // The strip starts at 594 - 122 + 1 = 473, so the buttons start at 475, 502, 529 and 556: two
    // pixels in, then 26 of width and a gap of 1 each time.
    EXPECT_FLOAT_EQ(buttons[i].rect.x, static_cast<float>(strip.x + 2 + 27 * static_cast<int>(i)));
    EXPECT_FLOAT_EQ(buttons[i].rect.y, 1.0f);
    EXPECT_FLOAT_EQ(buttons[i].rect.height, 18.0f);
  }
  // The close rectangle is 40 wide, while the strip width counts 38 for it.
  EXPECT_FLOAT_EQ(buttons.back().rect.width, 40.0f);
  EXPECT_FLOAT_EQ(buttons.front().rect.width, 26.0f);
}

TEST(CaptionButtons, WindowWithoutBoxesHasOnlyTheCloseButtonTwoPixelsIn) {
  auto buttons = StandardCaptionButtons(false, false, false, false);
  ButtonStrip strip;
  strip.width = ButtonStripWidth(buttons);
  // A single button has no neighbour and so adds no gap.
  EXPECT_EQ(strip.width, 38 + 3);
  LayoutCaptionButtons(266, strip, buttons);
  ASSERT_EQ(buttons.size(), 1u);
  EXPECT_FLOAT_EQ(buttons[0].rect.x, static_cast<float>(strip.x + 2));
}

TEST(CaptionButtons, ACustomButtonInFrontPushesTheOthersRight) {
  auto buttons = StandardCaptionButtons(false, true, true, true);
  buttons.insert(buttons.begin(), CaptionButtonBox{kCommandCustom});
  ButtonStrip strip;
  strip.width = ButtonStripWidth(buttons);
  // One more button adds 27 pixels, taking the width from 122 to 149. As the strip is anchored at
  // the right, its left edge moves from 473 to 446, and the main menu button still starts at 475.
  EXPECT_EQ(strip.width, 26 * 4 + 38 + 4 + 3);
  LayoutCaptionButtons(594, strip, buttons);
  EXPECT_EQ(buttons[0].command, kCommandCustom);
  EXPECT_FLOAT_EQ(buttons[1].rect.x - buttons[0].rect.x, 27.0f);
  EXPECT_EQ(buttons.back().command, kCommandClose);
}

TEST(CaptionButtons, HitTestBounds) {
  auto buttons = StandardCaptionButtons(false, true, true, true);
  ButtonStrip strip;
  strip.width = ButtonStripWidth(buttons);
  LayoutCaptionButtons(594, strip, buttons);
  const int x1 = static_cast<int>(buttons[0].rect.x);  // edges are outside: strict comparison
  struct Case {
    int x, y, expected;
  };
  // The result is the button's position counted from 1, with 0 for no button. The first button
  // spans x1 to x1 + 26, so x1 + 1 and x1 + 25 hit while both edges miss; vertically 2 to 18 hit,
  // between the edges 1 and 19.
  const Case cases[] = {
      {x1, 10, 0},          {x1 + 1, 10, 1},      {x1 + 25, 10, 1},      {x1 + 26, 10, 0},
      {x1 + 27 + 5, 10, 2}, {x1 + 1, 1, 0},       {x1 + 1, 2, 1},        {x1 + 1, 18, 1},
      {x1 + 1, 19, 0},      {strip.x - 1, 10, 0}, {x1 + 81 + 39, 10, 4}, {x1 + 5, 40, 0},  // below the strip
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HitTestCaptionButton(strip, buttons, c.x, c.y), c.expected) << c.x - x1 << "," << c.y;
  }
  // The strip's own area is wider than its buttons: it reaches two pixels left of strip.x and
  // includes row 0, where the hit test finds no button.
  EXPECT_TRUE(OverButtonStrip(strip, strip.x - 2, 0));
  EXPECT_FALSE(OverButtonStrip(strip, strip.x - 3, 5));
  EXPECT_FALSE(OverButtonStrip(strip, strip.x + 5, 23));
}

TEST(SizingZones, EveryZoneWithItsCommandAndCursor) {
  const int w = 594, h = 360, m = 3;
  struct Case {
    int x, y;
    int command;
    SizingCursor cursor;
  };
  // The edge zones include their limits: x up to 3, x from 594 - 3 = 591, y from 360 - 3 = 357.
  // Corners reach further in, so (590, 352) misses both edges and still resizes diagonally.
  // Command 0 means no zone.
  const Case cases[] = {
      {0, 100, 61441, SizingCursor::WestEast},
      {3, 11, 61441, SizingCursor::WestEast},
      {591, 100, 61442, SizingCursor::WestEast},
      {300, 0, 61443, SizingCursor::NorthSouth},
      {300, 357, 61446, SizingCursor::NorthSouth},
      {5, 5, 61444, SizingCursor::NorthWestSouthEast},
      {585, 10, 61445, SizingCursor::NorthEastSouthWest},
      {10, 355, 61447, SizingCursor::NorthEastSouthWest},
      {590, 352, 61448, SizingCursor::NorthWestSouthEast},
      {4, 100, 0, SizingCursor::None},  // just inside the left edge
      {300, 4, 0, SizingCursor::None},  // just below the top edge
      {300, 100, 0, SizingCursor::None},
      {11, 3, 61443, SizingCursor::NorthSouth},  // the edge zones come before the corners
  };
  for (const Case& c : cases) {
    SizingZone zone = FindSizingZone(c.x, c.y, w, h, m);
    EXPECT_EQ(zone.systemCommand, c.command) << c.x << "," << c.y;
    EXPECT_EQ(zone.cursor, c.cursor) << c.x << "," << c.y;
  }
}

TEST(StatusStrip, PanesLeftToRightTheLastTakesTheRest) {
  // The margin of 3 is taken off both sides, leaving 594 - 6 = 588, and the strip starts at row
  // 331.
  RectF strip = StatusStripRect(594, 360, 3, 25);
  EXPECT_FLOAT_EQ(strip.x, 3.0f);
  EXPECT_FLOAT_EQ(strip.y, 360.0f - 3 - 25 - 1);
  EXPECT_FLOAT_EQ(strip.width, 588.0f);
  // The widths add up from the strip's left edge: 3, 103, 153. The -1 is not used as a width; that
  // pane gets 588 - 150 = 438.
  auto panes = StatusPaneRects(strip, {100, 50, -1});
  ASSERT_EQ(panes.size(), 3u);
  EXPECT_FLOAT_EQ(panes[1].x, 103.0f);
  EXPECT_FLOAT_EQ(panes[2].x, 153.0f);
  EXPECT_FLOAT_EQ(panes[2].width, 588.0f - 150);
  EXPECT_TRUE(StatusPaneRects(strip, {}).empty());
}

// Records every draw the glow asks for.
struct Draws {
  std::vector<std::pair<int, int>> calls;
  // The returned function keeps a pointer to this object, so the Draws must outlive it and stay
  // where it is.
  CaptionGlow::Draw fn() {
    return [this](int button, int alpha) { calls.emplace_back(button, alpha); };
  }
};

TEST(CaptionGlow, MovingToTheNextButtonFadesOneOutAndTheOtherInWithinEightTicks) {
  CaptionGlow glow;
  Draws draws;
  EXPECT_TRUE(glow.OnMouseMove(true, true, 1, draws.fn()));  // starts the timer
  glow.OnMouseHover();
  for (int i = 0; i < 8; ++i) EXPECT_FALSE(glow.OnTick(draws.fn()));
  // Eight calls for eight ticks also shows that neither the move nor the hover drew anything. Each
  // tick adds 30, ending at 8 * 30 = 240.
  ASSERT_EQ(draws.calls.size(), 8u);
  EXPECT_EQ(draws.calls.back(), std::make_pair(1, 240));
  draws.calls.clear();

  EXPECT_FALSE(glow.OnMouseMove(true, true, 2, draws.fn()));  // the timer runs already
  EXPECT_EQ(glow.HotIndex(), 2);
  for (int i = 0; i < 8; ++i) glow.OnTick(draws.fn());
  // Both fades draw in the same tick, so the calls are split by button before each sequence is
  // checked.
  std::vector<std::pair<int, int>> in, out;
  for (auto& c : draws.calls) (c.first == 2 ? in : out).push_back(c);
  ASSERT_EQ(in.size(), 8u);
  ASSERT_EQ(out.size(), 8u);
  // The two alphas always sum to 240: at step 4 both buttons stand at 120.
  for (int step = 1; step <= 8; ++step) {
    EXPECT_EQ(in[step - 1].second, 30 * step);
    EXPECT_EQ(out[step - 1].second, 240 - 30 * step);
  }
  draws.calls.clear();
  glow.OnTick(draws.fn());
  EXPECT_TRUE(draws.calls.empty());  // both fades are done; the timer keeps running while over the strip
}

TEST(CaptionGlow, LeavingTheWindowFadesTheHotButtonOutAndStopsTheTimer) {
  CaptionGlow glow;
  Draws draws;
  glow.OnMouseMove(true, true, 3, draws.fn());
  glow.OnMouseHover();
  for (int i = 0; i < 3; ++i) glow.OnTick(draws.fn());
  // The hot index drops to 0 at once, while the fade-out remembers button 3 so that later ticks
  // can still draw it.
  glow.OnMouseLeave(true, draws.fn());
  EXPECT_EQ(glow.HotIndex(), 0);
  EXPECT_EQ(glow.FadeOut().button, 3);
  draws.calls.clear();
  int ticks = 0;
  bool stopped = false;
  // The limit of 20 keeps the test from hanging if the timer never stops.
  while (!stopped && ticks < 20) {
    stopped = glow.OnTick(draws.fn());
    ++ticks;
  }
  EXPECT_TRUE(stopped);
  // Only three ticks of fading in came before, yet the fade-out takes its full eight.
  EXPECT_EQ(ticks, 8);
  EXPECT_EQ(draws.calls.back(), std::make_pair(3, 0));
  EXPECT_FALSE(glow.TimerRunning());
}

TEST(CaptionGlow, AFadeOutCutShortDrawsItsButtonPlainAtOnce) {
  CaptionGlow glow;
  Draws draws;
  glow.OnMouseMove(true, true, 1, draws.fn());
  glow.OnMouseHover();
  glow.OnTick(draws.fn());
  glow.OnMouseMove(true, true, 2, draws.fn());  // 1 starts fading out
  glow.OnTick(draws.fn());
  // Cleared so that the first recorded call is one made by the next move itself, not by a tick.
  draws.calls.clear();
  // Only one button can be fading out. Without the immediate draw at alpha 0, button 1 would keep
  // part of its glow, since no later tick would draw it.
  glow.OnMouseMove(true, true, 3, draws.fn());  // 2 takes over the fade-out; 1 is drawn plain now
  ASSERT_FALSE(draws.calls.empty());
  EXPECT_EQ(draws.calls.front(), std::make_pair(1, 0));
  EXPECT_EQ(glow.FadeOut().button, 2);
  EXPECT_EQ(glow.FadeIn().button, 3);
}

}  // namespace
}  // namespace skin
