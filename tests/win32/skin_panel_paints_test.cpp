// Headers, labels, containers, group boxes and grids under Wine paint one way: a change of what they show
// (a header's hot cell, a label's or a group box's text) asks for a paint and draws nothing itself, the paint
// then shows it on the window's own surface, and a picture asked into a DC (WM_PRINTCLIENT) is that paint
// pixel for pixel.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/grid_control.h"
#include "skin/controls/attach.h"
#include "skin/skin_object.h"
#include "skin_test_support.h"

namespace skin {
namespace {

using testing::NewChild;
using testing::NewTopLevel;
using testing::Surface;

// A colour no look here has: what a picture asked into a DC still shows where nothing was drawn.
constexpr Colour kUntouched = 0xFF00FF;

void PaintNow(HWND control) { RedrawWindow(control, nullptr, nullptr, RDW_UPDATENOW); }

class SkinPanelPaintsTest : public testing::SkinnedWindowTest {
 protected:
  void SetUp() override {
    SkinnedWindowTest::SetUp();
    Skin().SetSkin({.bytes = testing::GradientPicture(420, 300, 0x804020, 0x2060A0), .mode = 3});
    window_ = Keep(NewTopLevel(420, 300, 0, /*show=*/true));
  }
  HWND window_ = nullptr;
};

HWND NewHeader(HWND parent) {
  HWND header = NewChild(parent, WC_HEADERW, HDS_BUTTONS, 10, 10, 300, 24);
  for (int i = 0; i < 2; ++i) {
    HDITEMW item{};
    item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
    item.cxy = 120;
    item.fmt = HDF_LEFT | HDF_STRING;
    wchar_t text[] = L"歌名";
    item.pszText = text;
    SendMessageW(header, HDM_INSERTITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
  }
  return header;
}

TEST_F(SkinPanelPaintsTest, AChangeShowsAtThePaintWhichIsThePictureAskedIntoADc) {
  HWND header = NewHeader(window_);
  HWND label = NewChild(window_, L"Static", 0, 10, 50, 200, 24, L"确定要退出吗");
  HWND group = NewChild(window_, L"Button", BS_GROUPBOX | BS_CENTER, 10, 90, 180, 80, L"分组");
  HWND tab = NewChild(window_, WC_TABCONTROLW, 0, 200, 90, 200, 80);
  platform::GridControl* grid = platform::GridControl::Create(window_, 10, 180, 300, 100, 11);
  ASSERT_NE(grid, nullptr);
  grid->SetDimensions(4, 3);
  grid->SetCellText(1, 1, L"C");
  Skin().AttachWindow(window_);
  const int number = Skin().NumberOf(window_);
  Skin().RenderWindow(number, nullptr, false);
  controls::AttachLabels(number, window_);
  ASSERT_TRUE(Skin().SkinContainer(group, true, 0u, 255, false));
  ASSERT_TRUE(Skin().SkinContainer(tab, true, 0x0000FF, 40, true));
  ASSERT_TRUE(Skin().SkinGrid(grid->Hwnd(), 0xFFFFFF, 0, 50));
  struct Case {
    const char* what;
    HWND control;
    std::function<void()> change;  // nothing: the paint and the picture only
  };
  const Case cases[] = {
      {"header's hot cell", header, [&] { SendMessageW(header, WM_MOUSEMOVE, 0, MAKELPARAM(40, 10)); }},
      {"label's text", label, [&] { SetWindowTextW(label, L"真的要退出吗？"); }},
      {"group box's caption", group, [&] { SetWindowTextW(group, L"另一个分组的名字"); }},
      {"tab control", tab, nullptr},
      {"grid", grid->Hwnd(), nullptr},
  };
  for (const Case& c : cases) {
    RedrawWindow(c.control, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const std::vector<Colour> before = Surface(c.control).Pixels();
    if (c.change) {
      c.change();
      EXPECT_EQ(testing::DifferingPixels(Surface(c.control).Pixels(), before), 0)
          << c.what << ": drawn before the paint";
      RECT update{};
      EXPECT_TRUE(GetUpdateRect(c.control, &update, FALSE)) << c.what << ": no paint asked for";
      PaintNow(c.control);
      EXPECT_GT(testing::DifferingPixels(Surface(c.control).Pixels(), before), 0)
          << c.what << ": the paint does not show the change";
    }
    const std::vector<Colour> printed = testing::PrintedClient(c.control, &kUntouched);
    EXPECT_EQ(std::count(printed.begin(), printed.end(), kUntouched), 0) << c.what << ": left undrawn";
    EXPECT_EQ(testing::DifferingPixels(printed, Surface(c.control).Pixels()), 0)
        << c.what << ": the picture is not the paint";
  }
}

// A grid asked to repaint a part of itself shows there what its whole picture holds at that place.
TEST_F(SkinPanelPaintsTest, APartOfAGridRepaintsAsItsPictureHoldsIt) {
  platform::GridControl* grid = platform::GridControl::Create(window_, 10, 10, 300, 160, 12);
  ASSERT_NE(grid, nullptr);
  grid->SetDimensions(5, 4);
  grid->SetCellText(2, 2, L"Am");
  Skin().AttachWindow(window_);
  Skin().RenderWindow(Skin().NumberOf(window_), nullptr, false);
  ASSERT_TRUE(Skin().SkinGrid(grid->Hwnd(), 0xFFFFFF, 0, 50));
  HWND control = grid->Hwnd();
  RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  // Something else drew over a part of it; that part, away from the grid's corner, is asked to repaint.
  const RECT part{70, 30, 190, 110};
  HDC dc = GetDC(control);
  HBRUSH untouched = CreateSolidBrush(kUntouched);
  FillRect(dc, &part, untouched);
  DeleteObject(untouched);
  ReleaseDC(control, dc);
  InvalidateRect(control, &part, FALSE);
  PaintNow(control);
  EXPECT_EQ(testing::DifferingPixels(testing::PrintedClient(control, &kUntouched), Surface(control).Pixels()),
            0);
}

// Moving along a header repaints only the cells whose look changes, and leaving it takes the hot look away.
TEST_F(SkinPanelPaintsTest, HeaderHotCellFollowsTheMouseAtItsPaints) {
  HWND header = NewHeader(window_);
  Skin().AttachWindow(window_);
  Skin().RenderWindow(Skin().NumberOf(window_), nullptr, false);
  RedrawWindow(header, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  const std::vector<Colour> resting = Surface(header).Pixels();
  SendMessageW(header, WM_MOUSEMOVE, 0, MAKELPARAM(40, 10));
  PaintNow(header);
  const std::vector<Colour> firstHot = Surface(header).Pixels();
  SendMessageW(header, WM_MOUSEMOVE, 0, MAKELPARAM(160, 10));
  RECT update{};
  ASSERT_TRUE(GetUpdateRect(header, &update, FALSE));
  EXPECT_EQ(update.left, 0) << "the cell that was hot";
  EXPECT_EQ(update.right, 240) << "and the new one, not the space past them";
  PaintNow(header);
  const std::vector<Colour> secondHot = Surface(header).Pixels();
  EXPECT_GT(testing::DifferingPixels(firstHot, resting), 0);
  EXPECT_GT(testing::DifferingPixels(secondHot, firstHot), 0);
  SendMessageW(header, WM_MOUSELEAVE, 0, 0);
  PaintNow(header);
  EXPECT_EQ(testing::DifferingPixels(Surface(header).Pixels(), resting), 0)
      << "left: as it was before the mouse came";
}

}  // namespace
}  // namespace skin
