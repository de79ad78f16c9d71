// The painters of sliders, progress bars, up-down controls, containers and grids under Wine: their pixels on
// an off-screen picture where the look fixes numbers, their hover repaints, values that must not break the
// arithmetic, and GDI objects over many paints.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <functional>

#include "platform/grid_control.h"
#include "skin/controls/attach.h"
#include "skin/controls/button_painters.h"
#include "skin/controls/canvas.h"
#include "skin/controls/container_painters.h"
#include "skin/controls/header_painter.h"
#include "skin/controls/label_painter.h"
#include "skin/controls/paint_dc.h"
#include "skin/controls/range_painters.h"
#include "skin/skin_object.h"
#include "skin_test_support.h"

namespace skin {
namespace {

using testing::NewChild;
using testing::NewTopLevel;

constexpr Colour kBackground = 0x404040;

// A 32-bit off-screen picture a painter copies its canvas to.
class Target {
 public:
  Target(int width, int height) : dc_(CreateCompatibleDC(nullptr)), bitmap_(CreateBitmap32(width, height)) {
    previous_ = SelectObject(dc_, bitmap_);
  }
  ~Target() {
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  Target(const Target&) = delete;
  Target& operator=(const Target&) = delete;
  HDC Dc() const { return dc_; }
  Colour At(int x, int y) const { return static_cast<Colour>(GetPixel(dc_, x, y)); }

 private:
  static HBITMAP CreateBitmap32(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB};
    void* bits = nullptr;
    return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  }
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ previous_;
};

// Clearly the accent (0xDDCA22: blue and green high, red low) rather than a grey.
bool Accented(Colour c) { return BlueOf(c) > RedOf(c) + 40; }
bool Grey(Colour c) {
  return std::max({RedOf(c), GreenOf(c), BlueOf(c)}) - std::min({RedOf(c), GreenOf(c), BlueOf(c)}) < 12;
}

class SkinPaintersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Skin().SetDefaults();
    Skin().SetControlOptions(true, 0);
    Skin().SetSkin({.background = kBackground});
    window_ = NewTopLevel(420, 300, 0, /*show=*/true);
  }
  void TearDown() override {
    DestroyWindow(window_);
    testing::Pump();
    Skin().SetDefaults();
    EXPECT_EQ(controls::LiveCanvasCount(), 0u);
  }
  // Attaches the window, or the children made since it was attached.
  SkinnedWindow& Attach() { return testing::AttachOrAttachNewChildren(window_); }
  HWND window_ = nullptr;
};

// The slider at `index` painted with its record's hover state, as its paint message paints it.
void PaintSliderAt(SkinnedWindow& w, int index, HDC dc) {
  const controls::SliderRecord& r = w.registries.sliders.At(index);
  controls::PaintSlider(r, r.hovered, dc);
}

void PaintProgressAt(SkinnedWindow& w, int index, HDC dc) {
  controls::PaintProgress(w.registries.progressBars.At(index), dc);
}

HWND NewProgress(HWND parent, DWORD style, int x, int y, int width, int height, int low, int high, int pos) {
  HWND bar = NewChild(parent, PROGRESS_CLASSW, style, x, y, width, height);
  SendMessageW(bar, PBM_SETRANGE32, static_cast<WPARAM>(low), static_cast<LPARAM>(high));
  SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(pos), 0);
  return bar;
}

TEST_F(SkinPaintersTest, ProgressBarFillsItsShareOfTheRange) {
  // 200 pixels wide: the bar box of half the range is 100 pixels, drawn from x = 1 with width 97.
  struct Case {
    int low, high, pos;
    bool filledAt50, filledAt95, filledAt103, filledAt150;
  };
  const Case cases[] = {
      {0, 100, 50, true, true, false, false},
      {100, 200, 150, true, true, false, false},  // a range not starting at 0: half, not the whole bar
      {-100, 100, 0, true, true, false, false},
      {0, 100, 100, true, true, true, true},
      {0, 100, 0, false, false, false, false},
      {7, 7, 7, false, false, false, false},  // empty range: nothing filled
  };
  for (const Case& c : cases) {
    HWND bar = NewProgress(window_, 0, 20, 40, 200, 20, c.low, c.high, c.pos);
    SkinnedWindow& w = Attach();
    const int index = w.registries.progressBars.Find(bar);
    ASSERT_GT(index, 0);
    Target target(200, 20);
    controls::PaintProgress(w.registries.progressBars.At(index), target.Dc());
    const std::string what =
        std::to_string(c.pos) + " of " + std::to_string(c.low) + ".." + std::to_string(c.high);
    EXPECT_EQ(Accented(target.At(50, 10)), c.filledAt50) << what;
    EXPECT_EQ(Accented(target.At(95, 10)), c.filledAt95) << what;
    EXPECT_EQ(Accented(target.At(103, 10)), c.filledAt103) << what;
    EXPECT_EQ(Accented(target.At(150, 10)), c.filledAt150) << what;
    EXPECT_TRUE(Grey(target.At(150, 10)) || c.filledAt150) << what;
    DestroyWindow(bar);
  }
}

TEST_F(SkinPaintersTest, VerticalProgressBarFillsFromTheBottom) {
  HWND bar = NewProgress(window_, PBS_VERTICAL, 20, 40, 20, 200, 0, 100, 25);
  SkinnedWindow& w = Attach();
  Target target(20, 200);
  controls::PaintProgress(w.registries.progressBars.At(w.registries.progressBars.Find(bar)), target.Dc());
  EXPECT_TRUE(Accented(target.At(10, 185)));
  EXPECT_TRUE(Accented(target.At(10, 155)));
  EXPECT_FALSE(Accented(target.At(10, 140)));
  EXPECT_FALSE(Accented(target.At(10, 20)));
}

// Width of the run of near-white pixels around the slider's thumb, the widest row.
int ThumbWidth(const Target& target, int width, int height) {
  int widest = 0;
  for (int y = 0; y < height; ++y) {
    int run = 0;
    for (int x = 0; x < width; ++x) {
      const Colour c = target.At(x, y);
      run = std::min({RedOf(c), GreenOf(c), BlueOf(c)}) > 215 ? run + 1 : 0;
      widest = std::max(widest, run);
    }
  }
  return widest;
}

TEST_F(SkinPaintersTest, SliderThumbIsElevenPixelsOnHoverAndADotOtherwise) {
  // The volume slider's size and range.
  HWND slider = NewChild(window_, TRACKBAR_CLASSW, 0, 8, 200, 160, 24);
  SendMessageW(slider, TBM_SETRANGE, TRUE, MAKELPARAM(0, 100));
  for (int pos : {50, 100}) {
    SendMessageW(slider, TBM_SETPOS, TRUE, pos);
    SkinnedWindow& w = Attach();
    const int index = w.registries.sliders.Find(slider);
    ASSERT_GT(index, 0);
    Target resting(160, 24), hovered(160, 24);
    PaintSliderAt(w, index, resting.Dc());
    // The mouse over the slider: one hover repaint, however often it moves.
    for (int x = 60; x < 65; ++x) SendMessageW(slider, WM_MOUSEMOVE, 0, MAKELPARAM(x, 12));
    EXPECT_TRUE(w.registries.sliders.At(index).hovered);
    PaintSliderAt(w, index, hovered.Dc());
    const int restingWidth = ThumbWidth(resting, 160, 24), hoveredWidth = ThumbWidth(hovered, 160, 24);
    EXPECT_GE(hoveredWidth, 8) << "at " << pos;
    EXPECT_LE(hoveredWidth, 12) << "at " << pos;
    EXPECT_GE(restingWidth, 1) << "at " << pos;
    EXPECT_LE(restingWidth, 5) << "at " << pos;
    SendMessageW(slider, WM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(w.registries.sliders.At(index).hovered);
  }
  EXPECT_EQ(controls::HoverRepaintCount(slider), 4);  // one entry and one leave at each position
}

// A slider whose style asks for ticks on top and on both sides is drawn as one with ticks on top: its
// hovered thumb sits where the top placement puts it (two pixels down), not where both sides put it (one).
TEST_F(SkinPaintersTest, SliderWithTicksOnTopAndBothIsDrawnWithTheTopPlacement) {
  HWND slider = NewChild(window_, TRACKBAR_CLASSW, TBS_TOP | TBS_BOTH, 8, 200, 160, 24);
  SendMessageW(slider, TBM_SETRANGE, TRUE, MAKELPARAM(0, 100));
  SendMessageW(slider, TBM_SETPOS, TRUE, 50);
  SkinnedWindow& w = Attach();
  const int index = w.registries.sliders.Find(slider);
  ASSERT_GT(index, 0);
  SendMessageW(slider, WM_MOUSEMOVE, 0, MAKELPARAM(60, 12));
  controls::SliderRecord& record = w.registries.sliders.At(index);
  ASSERT_TRUE(record.hovered);
  Target attached(160, 24), onTop(160, 24), onBoth(160, 24);
  PaintSliderAt(w, index, attached.Dc());
  const int placement = record.tickPlacement;
  record.tickPlacement = 0;
  PaintSliderAt(w, index, onTop.Dc());
  record.tickPlacement = 2;
  PaintSliderAt(w, index, onBoth.Dc());
  record.tickPlacement = placement;
  auto differing = [](const Target& a, const Target& b) {
    int count = 0;
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 160; ++x) count += a.At(x, y) != b.At(x, y);
    return count;
  };
  ASSERT_GT(differing(onTop, onBoth), 0) << "the two placements look alike";
  EXPECT_EQ(differing(attached, onTop), 0) << "drawn with ticks on top";
}

// A picture of a skinned control asked into a DC (WM_PRINTCLIENT, as a parent's or a layered window's
// capture asks it) is the skin's own paint of it, not the system's look.
TEST_F(SkinPaintersTest, APictureAskedIntoADcIsTheSkinsPaint) {
  HWND slider = NewChild(window_, TRACKBAR_CLASSW, 0, 8, 200, 160, 24);
  SendMessageW(slider, TBM_SETRANGE, TRUE, MAKELPARAM(0, 100));
  SendMessageW(slider, TBM_SETPOS, TRUE, 30);
  HWND bar = NewProgress(window_, 0, 20, 40, 200, 20, 0, 100, 60);
  HWND check = NewChild(window_, L"Button", BS_AUTOCHECKBOX, 20, 80, 90, 20, L"选项");
  SendMessageW(check, BM_SETCHECK, BST_CHECKED, 0);
  SkinnedWindow& w = Attach();
  struct Case {
    const char* what;
    HWND control;
    std::function<void(HDC)> paint;
  };
  const Case cases[] = {
      {"slider", slider, [&](HDC dc) { PaintSliderAt(w, w.registries.sliders.Find(slider), dc); }},
      {"progress bar", bar, [&](HDC dc) { PaintProgressAt(w, w.registries.progressBars.Find(bar), dc); }},
      {"check box", check,
       [&](HDC dc) {
         RECT client{};
         GetClientRect(check, &client);
         controls::PaintCheckBox(w.registries.buttons.At(w.registries.buttons.Find(check)), dc, 0, client);
       }},
  };
  for (const Case& c : cases) {
    RECT rc{};
    GetWindowRect(c.control, &rc);
    const int width = rc.right - rc.left, height = rc.bottom - rc.top;
    Target asked(width, height), painted(width, height);
    SendMessageW(c.control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(asked.Dc()), PRF_CLIENT);
    c.paint(painted.Dc());
    int differing = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) differing += asked.At(x, y) != painted.At(x, y);
    EXPECT_EQ(differing, 0) << c.what;
  }
}

TEST_F(SkinPaintersTest, SliderPanelOnlyWithTheSliderOption) {
  HWND slider = NewChild(window_, TRACKBAR_CLASSW, 0, 8, 200, 160, 24);
  SkinnedWindow& w = Attach();
  const int index = w.registries.sliders.Find(slider);
  Target with(160, 24), without(160, 24);
  PaintSliderAt(w, index, with.Dc());
  Skin().SetControlOptions(true, 0, /*sliderOption=*/false);
  PaintSliderAt(w, index, without.Dc());
  // Near the left end, above the channel: the panel's white veil, or the bare background.
  EXPECT_EQ(without.At(3, 3), kBackground);
  EXPECT_GT(RedOf(with.At(3, 3)), RedOf(kBackground) + 40);
}

TEST_F(SkinPaintersTest, SliderWithEmptyRangesPaintsWithoutASelection) {
  HWND slider = NewChild(window_, TRACKBAR_CLASSW, TBS_ENABLESELRANGE, 8, 200, 160, 24);
  SkinnedWindow& w = Attach();
  const int index = w.registries.sliders.Find(slider);
  ASSERT_TRUE(w.registries.sliders.At(index).selectionRange);
  struct Case {
    int low, high, selStart, selEnd;
    bool showsSelection;
  };
  // A range maximum of 0 once divided the selection's length by zero. Each painting is compared with the
  // same slider's painting without a selection: the one real selection must show, the empty ones must not.
  const Case cases[] = {{0, 0, 0, 0, false},
                        {0, 0, 0, 5, false},
                        {5, 5, 1, 9, false},
                        {0, 100, 80, 20, false},
                        {0, 100, 20, 80, true}};
  auto paint = [&](Target& target) { PaintSliderAt(w, index, target.Dc()); };
  for (const Case& c : cases) {
    SendMessageW(slider, TBM_SETRANGEMIN, FALSE, c.low);
    SendMessageW(slider, TBM_SETRANGEMAX, TRUE, c.high);
    SendMessageW(slider, TBM_SETSELSTART, FALSE, c.selStart);
    SendMessageW(slider, TBM_SETSELEND, TRUE, c.selEnd);
    Target with(160, 24), without(160, 24);
    paint(with);
    SendMessageW(slider, TBM_CLEARSEL, TRUE, 0);
    paint(without);
    int differing = 0;
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 160; ++x) differing += with.At(x, y) != without.At(x, y);
    if (c.showsSelection)
      EXPECT_GT(differing, 10) << c.low << ".." << c.high << " selected " << c.selStart << ".." << c.selEnd;
    else
      EXPECT_EQ(differing, 0) << c.low << ".." << c.high << " selected " << c.selStart << ".." << c.selEnd;
  }
}

TEST_F(SkinPaintersTest, UpDownRepaintsOnceWhenTheMouseChangesHalves) {
  HWND upDown = NewChild(window_, UPDOWN_CLASSW, 0, 300, 40, 17, 24);
  SkinnedWindow& w = Attach();
  const int index = w.registries.upDowns.Find(upDown);
  ASSERT_GT(index, 0);
  for (int y : {2, 3, 5}) SendMessageW(upDown, WM_MOUSEMOVE, 0, MAKELPARAM(8, y));
  EXPECT_EQ(controls::HoverRepaintCount(upDown), 1);
  for (int y : {12, 13, 20}) SendMessageW(upDown, WM_MOUSEMOVE, 0, MAKELPARAM(8, y));
  EXPECT_EQ(controls::HoverRepaintCount(upDown), 2);
  SendMessageW(upDown, WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(controls::HoverRepaintCount(upDown), 3);
  // The half under the mouse is outlined in the accent colour, the other one in a dark grey.
  Target upper(17, 24), lower(17, 24);
  controls::PaintUpDown(w.registries.upDowns.At(index), {true, false, POINT{8, 3}}, upper.Dc());
  controls::PaintUpDown(w.registries.upDowns.At(index), {true, false, POINT{8, 20}}, lower.Dc());
  EXPECT_TRUE(Accented(upper.At(0, 5)));
  EXPECT_FALSE(Accented(upper.At(0, 17)));
  EXPECT_TRUE(Accented(lower.At(0, 17)));
  EXPECT_FALSE(Accented(lower.At(0, 5)));
}

TEST_F(SkinPaintersTest, ContainerTintAndOutline) {
  HWND tab = NewChild(window_, WC_TABCONTROLW, 0, 20, 20, 200, 150);
  HWND inside = NewChild(tab, L"Button", BS_PUSHBUTTON, 20, 40, 80, 24, L"按钮");
  SkinnedWindow& w = Attach();
  ASSERT_TRUE(Skin().SkinContainer(tab, true, 0x0000FF, 20, true));
  const int index = w.registries.containers.Find(tab);
  ASSERT_GT(index, 0);
  EXPECT_TRUE(w.registries.buttons.Find(inside));  // its children are skinned with it
  {
    // Alpha 20: the window picture with a faint red tint, and a darker outer outline.
    Target target(200, 150);
    controls::PaintContainer(w.registries.containers.At(index), target.Dc());
    const Colour middle = target.At(100, 100);
    EXPECT_GT(RedOf(middle), GreenOf(middle));
    EXPECT_LT(RedOf(middle), 0x80u);
    EXPECT_LT(GreenOf(target.At(0, 75)), GreenOf(middle));
  }
  {
    // Alpha 255 hides the picture completely.
    ASSERT_TRUE(Skin().SetControlValue(tab, 255));
    Target target(200, 150);
    controls::PaintContainer(w.registries.containers.At(index), target.Dc());
    EXPECT_EQ(target.At(100, 100), 0x0000FFu);
    EXPECT_EQ(target.At(20, 140), 0x0000FFu);
  }
}

TEST_F(SkinPaintersTest, GroupBoxCaptionCentredOrAtTheRight) {
  struct Case {
    DWORD align;
    int from, to;  // where the caption's pixels lie
  };
  const Case cases[] = {{BS_CENTER, 70, 130}, {0, 120, 195}};
  for (const Case& c : cases) {
    HWND group = NewChild(window_, L"Button", BS_GROUPBOX | c.align, 20, 20, 200, 100, L"分组");
    SkinnedWindow& w = Attach();
    ASSERT_TRUE(Skin().SkinContainer(group, true, 0u, 255, false));
    const int index = w.registries.containers.Find(group);
    ASSERT_TRUE(w.registries.containers.At(index).groupBox);
    Target target(200, 100);
    controls::PaintContainer(w.registries.containers.At(index), target.Dc());
    int left = 200, right = -1;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 200; ++x) {
        if (RedOf(target.At(x, y)) < 0x30) left = std::min(left, x), right = std::max(right, x);
      }
    }
    EXPECT_GE(left, c.from) << c.align;
    EXPECT_LE(right, c.to) << c.align;
    EXPECT_LT(left, right) << "the caption is drawn";
    DestroyWindow(group);
  }
}

TEST_F(SkinPaintersTest, GridShowsTheBackgroundWhereItPaintsItsKeyColour) {
  platform::GridControl* grid = platform::GridControl::Create(window_, 20, 20, 300, 200, 7);
  ASSERT_NE(grid, nullptr);
  grid->SetDimensions(4, 3);
  grid->SetCellText(1, 1, L"C");
  SkinnedWindow& w = Attach();
  ASSERT_TRUE(Skin().SkinGrid(grid->Hwnd(), 0xFFFFFF, 0, 50));
  ASSERT_EQ(w.registries.grids.Count(), 1);
  ASSERT_EQ(static_cast<COLORREF>(GetSysColor(COLOR_WINDOW)), 0xFFFFFFu) << "cells are drawn white";
  InvalidateRect(grid->Hwnd(), nullptr, FALSE);
  UpdateWindow(grid->Hwnd());
  HDC dc = GetDC(grid->Hwnd());
  const int titleRow = platform::GridControl::kRowHeight;
  // An empty cell, and the empty space right of the last column: the window background.
  EXPECT_EQ(static_cast<Colour>(GetPixel(dc, 200, titleRow + 30)), kBackground);
  EXPECT_EQ(static_cast<Colour>(GetPixel(dc, 290, 150)), kBackground);
  // The title row keeps its own colour.
  EXPECT_EQ(static_cast<Colour>(GetPixel(dc, 200, titleRow / 2)),
            static_cast<Colour>(GetSysColor(COLOR_BTNFACE)));
  ReleaseDC(grid->Hwnd(), dc);
}

TEST_F(SkinPaintersTest, LabelTextIsBlackWithAWhiteHaloWhateverItsColour) {
  HWND label = NewChild(window_, L"Static", 0, 20, 40, 200, 30, L"确定要退出吗");
  Skin().SetControlTextColor(label, 0x0000FF);
  SkinnedWindow& w = Attach();
  controls::AttachLabels(Skin().NumberOf(window_), window_);
  const int index = w.registries.labels.Find(label);
  ASSERT_GT(index, 0);
  Target target(200, 30);
  controls::PaintLabel(w.registries.labels.At(index), target.Dc());
  int black = 0, halo = 0, red = 0;
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 200; ++x) {
      const Colour c = target.At(x, y);
      if (std::max({RedOf(c), GreenOf(c), BlueOf(c)}) < 50) ++black;
      if (std::min({RedOf(c), GreenOf(c), BlueOf(c)}) > 110) ++halo;  // lighter than the 0x40 background
      if (RedOf(c) > GreenOf(c) + 60) ++red;
    }
  }
  EXPECT_GT(black, 20) << "black text";
  EXPECT_GT(halo, black) << "a white halo around it";
  EXPECT_EQ(red, 0) << "not in the label's own colour";
}

TEST_F(SkinPaintersTest, HeaderHitTestAndHotItemRepaints) {
  HWND header = NewChild(window_, WC_HEADERW, HDS_BUTTONS, 20, 40, 300, 24);
  for (int i = 0; i < 2; ++i) {
    HDITEMW item{};
    item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
    item.cxy = 100;
    item.fmt = HDF_LEFT | HDF_STRING;
    wchar_t text[] = L"列";
    item.pszText = text;
    SendMessageW(header, HDM_INSERTITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
  }
  SkinnedWindow& w = Attach();
  const int index = w.registries.headers.Find(header);
  ASSERT_GT(index, 0);
  EXPECT_EQ(controls::HeaderHitTest(w, index, POINT{50, 10}), 1);
  EXPECT_EQ(controls::HeaderHitTest(w, index, POINT{150, 10}), 2);
  EXPECT_EQ(controls::HeaderHitTest(w, index, POINT{250, 10}), 3);  // past the last item: count + 1
  controls::HeaderRecord& r = w.registries.headers.At(index);
  SendMessageW(header, WM_MOUSEMOVE, 0, MAKELPARAM(50, 10));
  EXPECT_EQ(r.lastHotItemDrawn, 1);
  SendMessageW(header, WM_MOUSEMOVE, 0, MAKELPARAM(150, 10));
  EXPECT_EQ(r.lastHotItemDrawn, 2);
  SendMessageW(header, WM_MOUSELEAVE, 0, 0);
  EXPECT_FALSE(r.hovered);
  EXPECT_EQ(r.lastHotItemDrawn, 0);
}

TEST_F(SkinPaintersTest, GridWithChildrenIsSubclassedOnce) {
  // A grid that already holds a child is registered as a container too; its messages must still reach its
  // own procedure once, not go round the engine's procedure for ever.
  HWND grid = NewChild(window_, L"Static", 0, 20, 20, 200, 100);
  HWND child = NewChild(grid, L"Button", BS_PUSHBUTTON, 10, 10, 60, 24, L"子");
  SkinnedWindow& w = Attach();
  ASSERT_TRUE(Skin().SkinGrid(grid, 0xFFFFFF, 0, 50));
  EXPECT_EQ(w.registries.grids.Count(), 1);
  EXPECT_TRUE(w.registries.containers.Find(grid));
  EXPECT_TRUE(w.registries.buttons.Find(child));
  EXPECT_TRUE(SendMessageW(grid, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"网格")));
  InvalidateRect(grid, nullptr, TRUE);
  UpdateWindow(grid);
}

// ---------------------------------------------------------------- GDI objects

// `cycles` hover and paint cycles of each family on one window, then the window is destroyed.
void PaintCycles(int cycles) {
  HWND window = NewTopLevel(420, 300);
  HWND slider = NewChild(window, TRACKBAR_CLASSW, 0, 8, 200, 160, 24);
  HWND bar = NewProgress(window, 0, 20, 40, 200, 20, 0, 100, 40);
  HWND upDown = NewChild(window, UPDOWN_CLASSW, 0, 300, 40, 17, 24);
  HWND tab = NewChild(window, WC_TABCONTROLW, 0, 20, 70, 200, 120);
  HWND group = NewChild(window, L"Button", BS_GROUPBOX, 230, 70, 150, 100, L"分组");
  platform::GridControl* grid = platform::GridControl::Create(window, 230, 180, 150, 100, 9);
  HWND label = NewChild(window, L"Static", 0, 20, 200, 150, 20, L"标签");
  HWND header = NewChild(window, WC_HEADERW, HDS_BUTTONS, 20, 230, 150, 20);
  HDITEMW column{};
  column.mask = HDI_TEXT | HDI_WIDTH;
  column.cxy = 80;
  wchar_t columnText[] = L"列";
  column.pszText = columnText;
  SendMessageW(header, HDM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&column));
  Skin().AttachWindow(window);
  SkinnedWindow& w = *Skin().Find(window);
  Skin().RenderWindow(Skin().NumberOf(window), nullptr, false);
  Skin().SkinContainer(tab, true, 0x0000FF, 20, true);
  Skin().SkinContainer(group, true, 0u, 255, false);
  controls::AttachLabels(Skin().NumberOf(window), window);
  if (grid) Skin().SkinGrid(grid->Hwnd(), 0xFFFFFF, 0, 50);
  const int containers[] = {w.registries.containers.Find(tab), w.registries.containers.Find(group)};
  Target scratch(420, 300);
  for (int i = 0; i < cycles; ++i) {
    for (HWND c : {slider, upDown}) {
      SendMessageW(c, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5 + (i % 2) * 12));
      SendMessageW(c, WM_PAINT, 0, 0);
      SendMessageW(c, WM_MOUSELEAVE, 0, 0);
    }
    SendMessageW(header, WM_MOUSEMOVE, 0, MAKELPARAM(5 + (i % 2) * 90, 5));
    SendMessageW(header, WM_PAINT, 0, 0);
    SendMessageW(header, WM_MOUSELEAVE, 0, 0);
    controls::PaintLabel(w.registries.labels.At(w.registries.labels.Find(label)), scratch.Dc());
    SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(i % 101), 0);
    {
      controls::WindowDc dc(bar);
      PaintProgressAt(w, w.registries.progressBars.Find(bar), dc.Get());
    }
    for (int k : containers) controls::PaintContainer(w.registries.containers.At(k), scratch.Dc());
    for (HWND c : {tab, group, label}) SendMessageW(c, WM_PAINT, 0, 0);
    if (grid) {
      InvalidateRect(grid->Hwnd(), nullptr, FALSE);
      UpdateWindow(grid->Hwnd());
    }
  }
  DestroyWindow(window);
  testing::Pump();
}

// A control's font as the painters read it: a font described like one read before gives what a fresh read
// gave, and fonts that differ in size, weight or face, or a new font in a freed font's handle, are read
// apart.
TEST(ControlFont, FontsAlikeReadAlikeAndOthersApart) {
  HWND window = NewTopLevel(300, 200);
  auto fontOf = [](int height, int weight, const wchar_t* face) {
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = GB2312_CHARSET;
    lstrcpynW(lf.lfFaceName, face, LF_FACESIZE);
    return CreateFontIndirectW(&lf);
  };
  auto read = [&](HFONT font) {
    HWND button = NewChild(window, L"Button", BS_PUSHBUTTON, 0, 0, 80, 24, L"x");
    SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    const controls::FontSpec found = controls::ReadControlFont(button);
    DestroyWindow(button);
    return found;
  };
  HFONT first = fontOf(-13, FW_NORMAL, L"宋体"), alike = fontOf(-13, FW_NORMAL, L"宋体");
  const controls::FontSpec fresh = read(first), again = read(alike);
  EXPECT_FALSE(fresh.name.empty());
  EXPECT_EQ(again.name, fresh.name);
  EXPECT_EQ(again.size, fresh.size);
  EXPECT_EQ(again.style, fresh.style);
  EXPECT_EQ(fresh.size, 13);
  HFONT larger = fontOf(-19, FW_NORMAL, L"宋体"), bold = fontOf(-13, FW_BOLD, L"宋体");
  EXPECT_EQ(read(larger).size, 19);
  EXPECT_EQ(read(bold).style & 1, 1);
  EXPECT_EQ(read(first).style & 1, 0);
  DeleteObject(first);
  HFONT reused = fontOf(-23, FW_NORMAL, L"宋体");  // may take the freed handle
  EXPECT_EQ(read(reused).size, 23);
  for (HFONT font : {alike, larger, bold, reused}) DeleteObject(font);
  DestroyWindow(window);
}

TEST(SkinPaintersGdi, NoGdiObjectIsLeftBehind) {
  ASSERT_GE(testing::LiveGdiObjects(), 0) << "no honest count of this process's GDI objects here";
  {
    const int without = testing::LiveGdiObjects();
    HBRUSH probe[10];
    for (HBRUSH& b : probe) b = CreateSolidBrush(0x123456);
    const int with = testing::LiveGdiObjects();
    for (HBRUSH b : probe) DeleteObject(b);
    ASSERT_EQ(with - without, 10) << "the count does not follow this process's objects";
  }
  Skin().SetDefaults();
  Skin().SetControlOptions(true, 0);
  Skin().SetSkin({.bytes = testing::SolidPicture(97, 59, 0x3060C0), .accent = 0xFF8800, .mode = 3});
  PaintCycles(20);  // what the system and GDI+ make once and keep
  const int before = testing::LiveGdiObjects();
  PaintCycles(1000);
  const int after = testing::LiveGdiObjects();
  EXPECT_LE(after - before, 2) << "after 1,000 hover and paint cycles of every family";
  EXPECT_EQ(controls::LiveCanvasCount(), 0u);
  Skin().SetDefaults();
}

}  // namespace
}  // namespace skin
