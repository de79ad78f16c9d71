/*
 * Tests the rules that tuck a window away at the right or top edge of the screen, bring it back
 * when the mouse reaches the strip left visible, and show and place a side bar. The table tests
 * pass one input to a rule and compare the result, so their rows do not depend on each other.
 * World keeps window, mouse and side bar between ticks and applies each step, which tests the
 * rules in sequence. Whether a window is hidden is read from its position and size, so the numbers
 * in the tables are the whole state. No real window or timer is involved.
 */
#include "app/shell/edge_docking.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

using shell::Change;
using shell::DockingInput;
using shell::DockingStep;
using shell::ScreenPoint;
using shell::ScreenRect;
using shell::WindowBox;

// The main window is 594 x 360 on a 1280-pixel-wide screen: hidden at the right means left = 1279, hidden at
// the top means top = -359, and its right edge reaches the screen edge from left = 686 on.
constexpr int kW = 594;
constexpr int kH = 360;
constexpr int kSW = 1280;
constexpr int kHiddenLeft = kSW - 1;
// One row stays on the screen: the bottom edge is at -359 + 360 = 1, which leaves row 0 for the
// mouse to touch. At the right, kHiddenLeft leaves one column in the same way.
constexpr int kHiddenTop = 1 - kH;
constexpr int kEdgeLeft = kSW - kW;
constexpr shell::DockingScreen kScreen = shell::DockingScreen::Primary(kSW);

struct TickCase {
  const char* what;
  int left, top;
  bool visible;
  int mx, my;
  // Expected step.
  bool move;
  // Compared only when move is true; rows without a move hold zeros as fillers.
  int newLeft, newTop;
  // Three-valued: kNone leaves the present state alone, which is not the same as kClear.
  Change sideBar;
  bool sideBarTopmost;
  Change mainTopmost;
};

constexpr Change N = Change::kNone;
constexpr Change S = Change::kSet;
constexpr Change C = Change::kClear;

// Rows come in pairs on both sides of a bound. From left 686 the right edge is at 686 + 594 = 1280
// and the window leaves; from 685 it is at 1279 and the window stays. A window already hidden with
// the mouse away still reports a move, to the place it has, so moveMain does not mean that the
// position changes.
TEST(EdgeDocking, TimerTick) {
  // Two widths are at work. The window counts as under the mouse up to L+W, but the side bar is
  // cleared, and a window hidden at the top comes back, only up to L+590. With left 300, column
  // 890 is inside both, while 894 is over the window yet past the hover width, so the side bar
  // gets kNone.
  const TickCase cases[] = {
      {"free, mouse over it", 100, 100, true, 300, 200, false, 0, 0, C, false, N},
      {"free, mouse away", 100, 100, true, 1000, 700, false, 0, 0, N, false, C},
      {"right edge passed, mouse away", 800, 100, true, 100, 700, true, kHiddenLeft, 100, S, true, C},
      {"right edge exactly on the screen edge", kEdgeLeft, 100, true, 100, 700, true, kHiddenLeft, 100, S,
       true, C},
      {"one pixel short of the screen edge", kEdgeLeft - 1, 100, true, 100, 700, false, 0, 0, N, false, C},
      {"right edge passed while in the tray", 800, 100, false, 100, 700, true, kHiddenLeft, 100, C, true, C},
      {"hidden at the right, mouse away again", kHiddenLeft, 100, true, 100, 700, true, kHiddenLeft, 100, S,
       true, C},
      {"hidden at the right while in the tray", kHiddenLeft, 100, false, 100, 700, true, kHiddenLeft, 100, C,
       true, C},
      {"hidden at the right, mouse on the last column at T", kHiddenLeft, 100, true, kSW - 1, 100, true,
       kEdgeLeft, 100, C, false, S},
      {"hidden at the right, mouse on the last column at T+360", kHiddenLeft, 100, true, kSW - 1, 460, true,
       kEdgeLeft, 100, C, false, S},
      {"hidden at the right, mouse on the last column below T+360", kHiddenLeft, 100, true, kSW - 1, 461,
       true, kHiddenLeft, 100, S, true, C},
      {"hidden at the right, mouse on the last column above T", kHiddenLeft, 100, true, kSW - 1, 99, true,
       kHiddenLeft, 100, S, true, C},
      {"top edge, mouse away", 300, 0, true, 100, 700, true, 300, kHiddenTop, N, false, C},
      {"top edge, mouse away, in the tray", 300, 0, false, 100, 700, true, 300, kHiddenTop, N, false, C},
      {"hidden at the top, mouse on the top row", 300, kHiddenTop, true, 300, 0, true, 300, 0, C, false, S},
      {"hidden at the top, mouse on the top row at L+590", 300, kHiddenTop, true, 890, 0, true, 300, 0, C,
       false, S},
      // Over the window but beyond the fixed hover width: it neither leaves nor comes back.
      {"hidden at the top, mouse on the top row at L+591", 300, kHiddenTop, true, 891, 0, false, 0, 0, N,
       false, N},
      {"hidden at the top, mouse on the row below it", 300, kHiddenTop, true, 300, 2, false, 0, 0, N, false,
       C},
      {"top and right edge, mouse away", 800, 0, true, 100, 700, true, kHiddenLeft, kHiddenTop, S, true, C},
      {"hidden at the top and the right, mouse in the corner", kHiddenLeft, kHiddenTop, true, kSW - 1, 0,
       true, kEdgeLeft, 0, C, false, S},
      // Inclusive bounds: the column L+W and the row T+H count as over the window.
      {"top edge, mouse on column L+W", 300, 0, true, 894, 200, false, 0, 0, N, false, N},
      {"top edge, mouse on column L+W+1", 300, 0, true, 895, 200, true, 300, kHiddenTop, N, false, C},
      {"top edge, mouse on row T+H", 300, 0, true, 400, 360, false, 0, 0, C, false, N},
      {"top edge, mouse on row T+H+1", 300, 0, true, 400, 361, true, 300, kHiddenTop, N, false, C},
      {"top edge, mouse on column L", 300, 0, true, 300, 100, false, 0, 0, C, false, N},
      {"top edge, mouse on column L-1", 300, 0, true, 299, 100, true, 300, kHiddenTop, N, false, C},
      // Coming back is judged on the window as leaving left it: a window wholly beyond the right edge moves
      // to the last column, where the mouse already is, and comes straight back.
      {"beyond the screen, mouse on the last column", 1300, 100, true, kSW - 1, 150, true, kEdgeLeft, 100, C,
       true, S},
  };
  for (const TickCase& c : cases) {
    DockingInput input;
    // A WindowBox is place and size, unlike a ScreenRect, which holds the right and bottom edges.
    input.main = {c.left, c.top, kW, kH};
    input.mainVisible = c.visible;
    input.mouse = {c.mx, c.my};
    input.screen = kScreen;
    DockingStep step = shell::EdgeDockingTick(input);
    SCOPED_TRACE(c.what);
    EXPECT_EQ(step.moveMain, c.move);
    if (c.move) {
      EXPECT_EQ(step.mainLeft, c.newLeft);
      EXPECT_EQ(step.mainTop, c.newTop);
    }
    // Checked for rows without a move too, since the side bar and the topmost state can change
    // while the window stays put.
    EXPECT_EQ(step.sideBarShown, c.sideBar);
    EXPECT_EQ(step.sideBarTopmost, c.sideBarTopmost);
    EXPECT_EQ(step.mainTopmost, c.mainTopmost);
  }
}

// A window the user resized or maximised. The 594 x 360 window's rules are the table above; a larger one
// must come back from the strip that stays on the screen, and a maximised one never leaves.
TEST(EdgeDocking, ResizedAndMaximisedWindowsAreNeverLost) {
  struct Case {
    const char* what;
    WindowBox main;
    bool maximised;
    ScreenPoint mouse;
    bool move;
    int newLeft, newTop;
  };
  // The hover width stays at 590 for a 700-pixel window: column 890 brings it back, 891 does not.
  // At the right the window's own height counts instead, so with top 100 and height 500 row 600
  // works and row 601 does not. Coming back puts left at 1280 - 700 = 580.
  const Case cases[] = {
      {"700 x 500 hidden at the top, mouse on the top row",
       {300, 1 - 500, 700, 500},
       false,
       {300, 0},
       true,
       300,
       0},
      {"700 x 500 hidden at the top, mouse at L+590 on row 1",
       {300, 1 - 500, 700, 500},
       false,
       {890, 1},
       true,
       300,
       0},
      {"700 x 500 hidden at the top, mouse beyond the hover width",
       {300, 1 - 500, 700, 500},
       false,
       {891, 0},
       false,
       0,
       0},
      {"700 x 500 hidden at the top, mouse on row 2", {300, 1 - 500, 700, 500}, false, {300, 2}, false, 0, 0},
      {"700 x 500 hidden at the right, mouse on the last column at T+500",
       {kSW - 1, 100, 700, 500},
       false,
       {kSW - 1, 600},
       true,
       kSW - 700,
       100},
      {"700 x 500 hidden at the right, mouse below it",
       {kSW - 1, 100, 700, 500},
       false,
       {kSW - 1, 601},
       true,
       kSW - 1,
       100},
      {"maximised at the screen's corner, mouse away", {0, 0, kSW, 800}, true, {-100, 900}, false, 0, 0},
      {"maximised with its borders off the screen, mouse away",
       {-8, -8, kSW + 16, 816},
       true,
       {2000, 2000},
       false,
       0,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DockingInput input;
    input.main = c.main;
    input.mainVisible = true;
    // Without this flag the last row would look like a window to tuck away: its right edge is at
    // -8 + 1296 = 1288, past 1280, and its top is above row 0.
    input.mainMaximised = c.maximised;
    input.mouse = c.mouse;
    input.screen = kScreen;
    const DockingStep step = shell::EdgeDockingTick(input);
    EXPECT_EQ(step.moveMain, c.move);
    if (c.move) {
      EXPECT_EQ(step.mainLeft, c.newLeft);
      EXPECT_EQ(step.mainTop, c.newTop);
    }
    // The mouse is away in both maximised rows, which for an ordinary window would clear the
    // topmost state; here nothing may be touched.
    if (c.maximised) {
      EXPECT_EQ(step.sideBarShown, Change::kNone);
      EXPECT_EQ(step.mainTopmost, Change::kNone);
    }
  }
}

// The side bar's place is the window's left - 20 and top + 120: 1279 and 100 give 1259 and 220. It
// follows from left 686 on, the same bound at which the window may be tucked away.
TEST(EdgeDocking, SideBarFollowsOnlyAtTheRightEdge) {
  struct Case {
    int left, top;
    bool follows;
    int x, y;
  } const cases[] = {
      {kHiddenLeft, 100, true, kSW - 21, 220},  // 21 of its 22 pixels on the screen
      {kEdgeLeft, 40, true, kEdgeLeft - 20, 160},
      {kEdgeLeft - 1, 40, false, 0, 0},
      {2000, -359, true, 1980, -239},
      {50, 50, false, 0, 0},
  };
  for (const auto& c : cases) {
    // A marker that none of the expected places uses, so a write to the output shows up when the
    // rule says the side bar does not follow.
    ScreenPoint place{-1, -1};
    EXPECT_EQ(shell::SideBarPlaceAfterMove({c.left, c.top, kW, kH}, kScreen, &place), c.follows) << c.left;
    if (c.follows) {
      EXPECT_EQ(place.x, c.x);
      EXPECT_EQ(place.y, c.y);
    } else {
      EXPECT_EQ(place.x, -1) << "a side bar that stays put is not given a place";
    }
  }
  // SideBarPlace applies the same offsets with no edge condition: 50 - 20 = 30 and 50 + 120 = 170,
  // which is also where World starts its side bar.
  ScreenPoint atStart = shell::SideBarPlace({50, 50, kW, kH});
  EXPECT_EQ(atStart.x, 30);
  EXPECT_EQ(atStart.y, 170);
}

TEST(EdgeDocking, SideBarClickPutsTheRightEdgeOnTheScreenEdge) {
  EXPECT_EQ(shell::LeftAfterSideBarClick({kHiddenLeft, 100, kW, kH}, kScreen), kEdgeLeft);
  // A second window width and screen width, 1024 - 200 = 824, so that a result fixed to the usual
  // sizes would fail.
  EXPECT_EQ(shell::LeftAfterSideBarClick({10, 0, 200, 100}, shell::DockingScreen::Primary(1024)), 824);
}

// The match is exact, to the pixel. One further out, at top -360 or left 1280, nothing of the
// window is left on the screen, and that does not count as hidden.
TEST(EdgeDocking, HiddenStatesAreReadFromTheGeometry) {
  EXPECT_TRUE(shell::IsHiddenAtTop({300, kHiddenTop, kW, kH}, kScreen));
  EXPECT_FALSE(shell::IsHiddenAtTop({300, kHiddenTop - 1, kW, kH}, kScreen));
  EXPECT_FALSE(shell::IsHiddenAtTop({300, 0, kW, kH}, kScreen));
  EXPECT_TRUE(shell::IsHiddenAtRight({kHiddenLeft, 5, kW, kH}, kScreen));
  EXPECT_FALSE(shell::IsHiddenAtRight({kSW, 5, kW, kH}, kScreen));
}

// The rules played together the way the windows use them: every move of the main window is followed by the
// position-changed rule.
struct World {
  WindowBox main{50, 50, kW, kH};
  bool mainVisible = true;
  ScreenPoint sideBar{30, 170};
  bool sideBarShown = false;
  ScreenPoint mouse{0, 0};
  shell::DockingScreen screen = kScreen;
  // When given, the screen is the monitor the window is on, found again at every use as the program does.
  std::vector<ScreenRect> monitors;

  void Find() {
    // With no monitors listed the fixed screen is kept. ScreenOfWindow would answer an empty list
    // with a screen that has no edges to dock at.
    if (!monitors.empty()) screen = shell::ScreenOfWindow(main, monitors);
  }
  void Move(int left, int top) {
    main.left = left;
    main.top = top;
    // Runs after the new place is stored, so that the side bar is placed by the monitor the window
    // has moved to.
    Find();
    // The result can be ignored: when the side bar does not follow, the rule leaves sideBar as it
    // was.
    shell::SideBarPlaceAfterMove(main, screen, &sideBar);
  }
  void Tick() {
    Find();
    // Filled by position, so the order must match the order of DockingInput's members.
    DockingStep step = shell::EdgeDockingTick({main, mainVisible, mouse, screen});
    // Goes through Move, so that a move made by the tick also updates the screen and the side
    // bar's place.
    if (step.moveMain) Move(step.mainLeft, step.mainTop);
    // kNone must keep the old value; taking it for kClear would hide the side bar on ticks that
    // have nothing to say about it.
    if (step.sideBarShown != Change::kNone) sideBarShown = step.sideBarShown == Change::kSet;
  }
};

TEST(EdgeDocking, HideAtTheRightAndComeBackThroughTheSideBar) {
  World world;
  world.mouse = {900, 200};
  // The right edge is now at 1394, but the mouse at 900, 200 is inside the window, and that alone
  // keeps it from leaving.
  world.Move(800, 100);  // dragged past the right edge, mouse still over it
  world.Tick();
  EXPECT_EQ(world.main.left, 800);
  EXPECT_FALSE(world.sideBarShown);

  world.mouse = {100, 700};
  world.Tick();
  EXPECT_EQ(world.main.left, kHiddenLeft);
  EXPECT_EQ(world.main.top, 100);
  EXPECT_TRUE(world.sideBarShown);
  EXPECT_EQ(world.sideBar.x, kSW - 21);
  EXPECT_EQ(world.sideBar.y, 220);

  world.Tick();  // nothing changes while the mouse stays away
  EXPECT_EQ(world.main.left, kHiddenLeft);
  EXPECT_TRUE(world.sideBarShown);

  // A click on the side bar: the mouse is on it, which is over the window once the window is back.
  world.mouse = {world.sideBar.x + 11, world.sideBar.y + 75};
  // A click moves the window without a tick, so the side bar's place changes at once and its
  // visibility waits for the next tick.
  world.Move(shell::LeftAfterSideBarClick(world.main, world.screen), world.main.top);
  EXPECT_EQ(world.main.left, kEdgeLeft);
  EXPECT_EQ(world.sideBar.x, kEdgeLeft - 20);
  EXPECT_TRUE(world.sideBarShown) << "the click itself leaves the side bar alone";
  // The mouse is at 1259 + 11 = 1270 and 220 + 75 = 295. The window covers columns from 686 and
  // rows 100 to 460, and 1270 is within its hover width, which ends at 1276, so the tick clears
  // the side bar.
  world.Tick();
  EXPECT_EQ(world.main.left, kEdgeLeft);
  EXPECT_FALSE(world.sideBarShown);
}

TEST(EdgeDocking, SideBarStaysHiddenWhileTheWindowIsInTheTray) {
  World world;
  world.mouse = {100, 700};
  world.Move(800, 100);
  world.Tick();
  ASSERT_TRUE(world.sideBarShown);
  // The tray hides the main window; the next tick hides the side bar and it stays hidden.
  world.mainVisible = false;
  world.Tick();
  EXPECT_FALSE(world.sideBarShown);
  // A second tick, because the window still sits at the hidden place and the rule must not show
  // the side bar again from that.
  world.Tick();
  EXPECT_FALSE(world.sideBarShown);
  EXPECT_EQ(world.main.left, kHiddenLeft);
}

TEST(EdgeDocking, LargeValuesStayExact) {
  // Far-off coordinates are compared exactly, without overflowing the sums of place and size.
  DockingInput input;
  // Left plus width is 494 more than an int can hold. If the sum wrapped it would turn negative
  // and look short of the screen edge, and the window would not be pulled back to 1279.
  input.main = {std::numeric_limits<int>::max() - 100, 1000000, kW, kH};
  input.mainVisible = true;
  input.mouse = {0, 0};
  input.screen = kScreen;
  DockingStep step = shell::EdgeDockingTick(input);
  EXPECT_TRUE(step.moveMain);
  EXPECT_EQ(step.mainLeft, kHiddenLeft);
  EXPECT_EQ(step.mainTop, 1000000);
}

// Monitors as the system lays them out, the primary first.
const ScreenRect kPrimary{0, 0, 1920, 1080};
// Its bottom is at 1024, 56 rows higher than the primary's, so the lowest part of the primary's
// right edge has no neighbour.
const ScreenRect kRightOfIt{1920, 0, 3200, 1024};
const ScreenRect kLeftOfIt{-1280, 0, 0, 1024};
const ScreenRect kAboveIt{0, -1080, 1920, 0};
// Starts at column 1000: a window at 100 to 694 has nothing above it, one at 800 to 1394 does.
const ScreenRect kAboveItsRightPart{1000, -1080, 2920, 0};

// The window belongs to the monitor that holds more of it: at left 1800, 120 columns are on the
// primary and 474 on the right one. One visible column or row is enough to keep a hidden window on
// its monitor. An edge counts as the desktop's when no monitor lies beyond it next to the window,
// so the same primary gives different flags at top 100 and top 1030.
TEST(EdgeDocking, TheScreenIsTheMonitorOfTheWindow) {
  struct Case {
    const char* what;
    std::vector<ScreenRect> monitors;
    WindowBox main;
    // In the rows the order is top, right, topIsDesktopEdge, rightIsDesktopEdge.
    shell::DockingScreen expected;
  } const cases[] = {
      {"one monitor", {kPrimary}, {100, 100, kW, kH}, {0, 1920, true, true}},
      {"on the right monitor", {kPrimary, kRightOfIt}, {2000, 100, kW, kH}, {0, 3200, true, true}},
      {"on the primary, a monitor beside its right",
       {kPrimary, kRightOfIt},
       {100, 100, kW, kH},
       {0, 1920, true, false}},
      {"on the primary below the right monitor's bottom",
       {kPrimary, kRightOfIt},
       {100, 1030, kW, kH},
       {0, 1920, true, true}},
      {"across both, more on the right one",
       {kPrimary, kRightOfIt},
       {1800, 100, kW, kH},
       {0, 3200, true, true}},
      {"hidden at the right of the right monitor",
       {kPrimary, kRightOfIt},
       {3199, 100, kW, kH},
       {0, 3200, true, true}},
      {"on a monitor left of the primary", {kPrimary, kLeftOfIt}, {-1000, 0, kW, kH}, {0, 0, true, false}},
      {"on the primary, a monitor above it", {kPrimary, kAboveIt}, {100, 0, kW, kH}, {0, 1920, false, true}},
      {"on the monitor above", {kPrimary, kAboveIt}, {100, -1080, kW, kH}, {-1080, 1920, true, true}},
      {"hidden at the top of the monitor above",
       {kPrimary, kAboveIt},
       {100, -1080 + 1 - kH, kW, kH},
       {-1080, 1920, true, true}},
      {"a monitor above other columns",
       {kPrimary, kAboveItsRightPart},
       {100, 0, kW, kH},
       {0, 1920, true, true}},
      {"a monitor above some of its columns",
       {kPrimary, kAboveItsRightPart},
       {800, 0, kW, kH},
       {0, 1920, false, true}},
      {"off every monitor: the primary", {kPrimary, kRightOfIt}, {5000, 5000, kW, kH}, {0, 1920, true, true}},
      {"no monitors: no edge", {}, {100, 100, kW, kH}, {0, 0, false, false}},
  };
  for (const Case& c : cases) {
    const shell::DockingScreen screen = shell::ScreenOfWindow(c.main, c.monitors);
    EXPECT_EQ(screen.top, c.expected.top) << c.what;
    EXPECT_EQ(screen.right, c.expected.right) << c.what;
    EXPECT_EQ(screen.topIsDesktopEdge, c.expected.topIsDesktopEdge) << c.what;
    EXPECT_EQ(screen.rightIsDesktopEdge, c.expected.rightIsDesktopEdge) << c.what;
  }
}

TEST(EdgeDocking, AWindowOnTheSecondMonitorDocksAtThatMonitorsEdges) {
  World world;
  world.monitors = {kPrimary, kRightOfIt};
  world.mouse = {100, 900};  // away, on the primary
  world.Move(2200, 300);
  world.Tick();
  // The right edge at 2200 + 594 = 2794 is past the primary's 1920 but short of 3200, so measuring
  // against the wrong monitor would move the window.
  EXPECT_EQ(world.main.left, 2200) << "pulled to the primary's edge";
  EXPECT_EQ(world.main.top, 300);
  EXPECT_FALSE(world.sideBarShown);

  // Past the right monitor's right edge: tucked away there, the side bar beside it.
  world.Move(3200 - kW + 10, 300);
  // The right edge is at 3210, ten pixels past the monitor's, and the mouse is away on the
  // primary.
  world.Tick();
  EXPECT_EQ(world.main.left, 3199);
  EXPECT_TRUE(world.sideBarShown);
  EXPECT_EQ(world.sideBar.x, 3179);
  // Only column 3199 still touches the monitor, and the screen is looked up again from that before
  // the rule runs.
  world.Tick();
  EXPECT_EQ(world.main.left, 3199) << "a hidden window stays hidden";
  world.mouse = {3199, 400};  // the last column of the desktop
  world.Tick();
  EXPECT_EQ(world.main.left, 3200 - kW);
  EXPECT_FALSE(world.sideBarShown);

  // At the right monitor's top.
  world.Move(2200, 0);
  world.mouse = {100, 900};
  world.Tick();
  EXPECT_EQ(world.main.top, 1 - kH);
  world.mouse = {2300, 0};
  // The mouse is on row 0 and between columns 2200 and 2790, so it meets the strip that was left
  // visible.
  world.Tick();
  EXPECT_EQ(world.main.top, 0);
}

TEST(EdgeDocking, NoTuckingAwayAcrossAnEdgeTheDesktopGoesOnBeyond) {
  struct Case {
    const char* what;
    std::vector<ScreenRect> monitors;
    // The side edges are passed by five pixels: 1331 + 594 = 1925 against 1920, and -589 + 594 = 5
    // against 0. At the top the window sits exactly on the edge.
    int left, top;
  } const cases[] = {
      {"the primary's right edge, a monitor beside it", {kPrimary, kRightOfIt}, 1920 - kW + 5, 100},
      {"the primary's top, a monitor above it", {kPrimary, kAboveIt}, 100, 0},
      {"the left monitor's right edge, the primary beside it", {kPrimary, kLeftOfIt}, -kW + 5, 100},
  };
  for (const Case& c : cases) {
    World world;
    world.monitors = c.monitors;
    // Outside the window in all three rows, so it is the neighbouring monitor that keeps the
    // window in place and not the mouse over it.
    world.mouse = {1500, 1070};
    world.Move(c.left, c.top);
    world.Tick();
    EXPECT_EQ(world.main.left, c.left) << c.what;
    EXPECT_EQ(world.main.top, c.top) << c.what;
    EXPECT_FALSE(world.sideBarShown) << c.what;
  }
}

}  // namespace
