/*
 * Drives the tab bar rules by plain calls and compares the results, with no window, painting or
 * real timer in the tests. Reset gives a bar its default tab size and mode, AddPage then fills it,
 * and clicks, hover moves and hand-made Tick calls act on that state. What should be redrawn comes
 * back as TabDraw values holding the tab, its glow alpha and whether it is pressed. Tabs are
 * numbered from 1, and 0 stands for no tab.
 */
#include "skin/tab_rules.h"

#include <gtest/gtest.h>

namespace skin {
namespace {

// The program's bar: four 65 x 50 tabs on an exclusive bar, the first selected.
TabRules ProgramBar() {
  // The tabs start at x = 0, 70, 140 and 210 and the last ends at 275; the click and hover
  // positions in the tests below rely on this.
  TabRules bar;
  bar.Reset(65, 50, /*exclusive=*/true, /*vertical=*/false);
  bar.AddPage(false, false, true);
  for (int i = 0; i < 3; ++i) bar.AddPage(false, false, false);
  return bar;
}

TEST(TabRules, TabsLieFiveApartAndTakeTheBarSizeWhenNoneIsGiven) {
  TabRules bar;
  bar.Reset(65, 50, true, false);
  bar.AddPage(false, false, true);
  // The next tab starts after this tab's own width, not the default one: 70 + 80 + 5 = 155.
  bar.AddPage(false, false, false, /*width=*/80);  // a width without a height
  bar.AddPage(false, false, false, {}, /*height=*/30);
  EXPECT_FLOAT_EQ(bar.Rect(1).x, 0);
  EXPECT_FLOAT_EQ(bar.Rect(2).x, 70);
  EXPECT_FLOAT_EQ(bar.Rect(2).width, 80);
  EXPECT_FLOAT_EQ(bar.Rect(2).height, 50);
  EXPECT_FLOAT_EQ(bar.Rect(3).x, 155);
  EXPECT_FLOAT_EQ(bar.Rect(3).width, 65);
  EXPECT_FLOAT_EQ(bar.Rect(3).height, 30);

  TabRules column;
  column.Reset(40, 20, false, /*vertical=*/true);
  column.AddPage(false, false, false);
  column.AddPage(false, false, false);
  EXPECT_FLOAT_EQ(column.Rect(2).x, 0);
  EXPECT_FLOAT_EQ(column.Rect(2).y, 25);
}

TEST(TabRules, HitTestIsStrictlyInsideATab) {
  const TabRules bar = ProgramBar();
  struct Case {
    float x, y;
    int tab;
  } cases[] = {
      {1, 1, 1},   {64, 49, 1},  {0, 10, 0},   {65, 10, 0},  // edges belong to no tab
      {67, 10, 0},                                           // the 5-pixel gap
      {71, 10, 2}, {240, 25, 4}, {290, 25, 0}, {30, 50, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(bar.HitTest(c.x, c.y), c.tab) << c.x << "," << c.y;
}

TEST(TabRules, ClicksOnAnExclusiveBar) {
  struct Case {
    const char* what;
    float x;
    int selectedAfter, pageChanged;
  } cases[] = {
      {"another tab", 100, 2, 2},
      {"the selected tab again", 30, 1, 0},
      {"the gap between two tabs", 67, 1, 0},
      {"past the last tab", 292, 1, 0},
  };
  for (const Case& c : cases) {
    // A fresh bar for each case, so that a selection made by one click cannot leak into the next.
    TabRules bar = ProgramBar();
    TabClick click = bar.OnClick(c.x, 20);
    EXPECT_EQ(bar.SelectedTab(), c.selectedAfter) << c.what;
    EXPECT_EQ(click.pageChanged, c.pageChanged) << c.what;
    for (int i = 1; i <= bar.Count(); ++i) EXPECT_EQ(bar.IsPageSelected(i), i == c.selectedAfter) << c.what;
  }
}

TEST(TabRules, MovingOnRedrawsTheOldTabPlainlyAndAGapClickForgetsNothing) {
  TabRules bar = ProgramBar();
  TabClick first = bar.OnClick(100, 20);  // tab 2
  EXPECT_EQ(first.draws, (std::vector<TabDraw>{{1, 0, false}, {2, 0, false}}));
  EXPECT_EQ(first.hidePageOf, 1);
  EXPECT_EQ(first.showPageOf, 2);
  // The gap click must leave the previous tab at 2, because the next change of tab takes the page
  // to hide from it.
  bar.OnClick(67, 20);  // the gap
  EXPECT_EQ(bar.PreviousTab(), 2);
  TabClick back = bar.OnClick(30, 20);  // tab 1 again
  EXPECT_EQ(back.pageChanged, 1);
  EXPECT_EQ(back.hidePageOf, 2);
}

TEST(TabRules, TogglesAndCloseBoxesOnABarThatIsNotExclusive) {
  TabRules bar;
  bar.Reset(65, 50, /*exclusive=*/false, false);
  bar.AddPage(/*closable=*/false, /*toggles=*/true, /*selected=*/true);
  bar.AddPage(/*closable=*/true, /*toggles=*/false, /*selected=*/true);  // cannot be selected
  EXPECT_TRUE(bar.IsPageSelected(1));
  EXPECT_FALSE(bar.IsPageSelected(2));
  // The box position is relative to its tab: 50, although tab 2 itself starts at 70.
  EXPECT_EQ(bar.Tab(2).closeBoxX, 65 - 13 - 2);

  // Switching a toggle off still counts as a page change and reports the tab's number.
  TabClick toggle = bar.OnClick(30, 20);
  EXPECT_FALSE(bar.IsPageSelected(1));
  EXPECT_EQ(toggle.pageChanged, 1);
  EXPECT_TRUE(toggle.restartFadeIn);

  // x = 130 is 60 into tab 2, past the box's left edge at 50; the later click at 80 is only 10
  // into it and closes nothing.
  TabClick close = bar.OnClick(70 + 65 - 5, 20);  // inside tab 2's close box
  EXPECT_EQ(close.closed, 2);
  EXPECT_EQ(close.pageChanged, 0);
  TabClick body = bar.OnClick(80, 20);
  EXPECT_EQ(body.closed, 0);

  std::vector<TabDraw> draws;
  int changed = 0;
  EXPECT_FALSE(bar.SelectPage(2, true, &draws, &changed)) << "a tab that cannot toggle";
  EXPECT_TRUE(bar.SelectPage(1, true, &draws, &changed));
  EXPECT_FALSE(bar.SelectPage(3, true, &draws, &changed));
}

TEST(TabRules, SelectPageFromCodeOnAnExclusiveBar) {
  TabRules bar = ProgramBar();
  std::vector<TabDraw> draws;
  int changed = 0;
  EXPECT_TRUE(bar.SelectPage(3, true, &draws, &changed));
  EXPECT_EQ(changed, 3);
  EXPECT_EQ(bar.SelectedTab(), 3);
  EXPECT_EQ(draws, (std::vector<TabDraw>{{1, 0, false}, {3, 0, false}}));
  EXPECT_FALSE(bar.SelectPage(0, true, &draws, &changed));
  EXPECT_FALSE(bar.SelectPage(5, true, &draws, &changed));
}

TEST(TabRules, RemovingATabMovesTheOthersUpAndDropsSeparatorsPastTheEnd) {
  TabRules bar = ProgramBar();
  bar.AddSeparator(1);
  bar.AddSeparator(3);
  EXPECT_FALSE(bar.RemovePage(9));
  EXPECT_TRUE(bar.RemovePage(2));
  EXPECT_EQ(bar.Count(), 3);
  // The former tab 4 moves from 210 to 140. Separator 3 is dropped, not renumbered to 2, since
  // only three tabs remain.
  EXPECT_FLOAT_EQ(bar.Rect(3).x, 140);
  EXPECT_EQ(bar.Separators(), (std::vector<int>{1}));
}

std::vector<int> Alphas(const std::vector<TabDraw>& draws) {
  std::vector<int> alphas;
  for (const TabDraw& d : draws) alphas.push_back(d.glowAlpha);
  return alphas;
}

TEST(TabRules, HoverGlowRisesInEightStepsAndLeavingFadesOutFromFullGlow) {
  // Leaving after 0, 3 or 8 steps gives the same fade: even from a glow of 60 the first value
  // drawn is 140.
  for (int stepsBeforeLeaving : {0, 3, 8}) {
    TabRules bar = ProgramBar();
    bar.UpdateHover(100, 20);  // tab 2
    bar.StartHovering();
    std::vector<int> rise;
    bool stop = false;
    for (int i = 0; i < stepsBeforeLeaving; ++i) {
      auto draws = bar.Tick(&stop);
      ASSERT_EQ(draws.size(), 1u);
      EXPECT_EQ(draws[0].tab, 2);
      rise.push_back(draws[0].glowAlpha);
      EXPECT_FALSE(stop);
    }
    if (stepsBeforeLeaving == 8) {
      EXPECT_EQ(rise, (std::vector<int>{20, 40, 60, 80, 100, 120, 140, 160}));
    }
    bar.Leave();
    std::vector<int> fall;
    for (int i = 0; i < 8; ++i) {
      auto draws = bar.Tick(&stop);
      // Putting all ticks into one list also catches a missing or an extra draw, as exactly eight
      // values are expected.
      for (int a : Alphas(draws)) fall.push_back(a);
    }
    EXPECT_EQ(fall, (std::vector<int>{140, 120, 100, 80, 60, 40, 20, 0})) << stepsBeforeLeaving;
    EXPECT_TRUE(stop) << "the timer ends with the fade-out";
  }
}

TEST(TabRules, GlowMovesFromOneTabToTheNextAndTheTimerStopsOnlyAfterLeaving) {
  TabRules bar = ProgramBar();
  bar.UpdateHover(100, 20);
  bar.StartHovering();
  bool stop = false;
  for (int i = 0; i < 8; ++i) bar.Tick(&stop);
  bar.UpdateHover(170, 20);  // tab 3
  EXPECT_EQ(bar.HighlightedTab(), 3);
  auto draws = bar.Tick(&stop);
  // The new tab takes its first step up while the old one takes its first step down from 160.
  EXPECT_EQ(draws, (std::vector<TabDraw>{{3, 20, false}, {2, 140, false}}));
  // Seven of these ticks finish both fades; the other three show that an idle timer keeps running
  // while the pointer is over a tab.
  for (int i = 0; i < 10; ++i) bar.Tick(&stop);
  EXPECT_FALSE(stop) << "still hovering";
  bar.UpdateHover(67, 20);  // the gap: tab 3 fades out
  EXPECT_EQ(bar.HighlightedTab(), 0);
  EXPECT_EQ(bar.FadeOut().tab, 3);
  // The selected tab never glows.
  bar.UpdateHover(30, 20);
  draws = bar.Tick(&stop);
  for (const TabDraw& d : draws) EXPECT_NE(d.tab, 1);
}

TEST(TabRules, ButtonDownDrawsTheHotTabPressedAndStopsItsFadeIn) {
  TabRules bar = ProgramBar();
  bar.UpdateHover(240, 20);
  EXPECT_EQ(bar.ButtonDown(), (std::vector<TabDraw>{{4, 0, true}}));
  // Tab 0 means that no fade-in is left to draw over the pressed look.
  EXPECT_EQ(bar.FadeIn().tab, 0);
  bar.UpdateHover(67, 20);
  EXPECT_TRUE(bar.ButtonDown().empty());
}

}  // namespace
}  // namespace skin
