// Where a skinned control's background comes from: found when the control is attached, kept, and found
// again when the control moves, is given another parent, or a container is put around it.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include "skin/controls/attach.h"
#include "skin/controls/canvas.h"
#include "skin/skin_object.h"
#include "skin_test_support.h"

namespace skin {
namespace {

using testing::NewChild;
using testing::NewTopLevel;

constexpr COLORREF kBackground = 0x0080FF;
constexpr COLORREF kMark = 0x123456;
constexpr COLORREF kTint = 0x00FF00;

class SkinBackdropTest : public testing::SkinnedWindowTest {
 protected:
  // A shown window of one colour with its picture drawn, and a tab control inside it.
  void SetUp() override {
    SkinnedWindowTest::SetUp();
    window_ = Keep(NewTopLevel(300, 200, 0, /*show=*/true));
    tab_ = NewChild(window_, WC_TABCONTROLW, 0, 150, 40, 140, 140);
  }
  SkinnedWindow& Attach() {
    Skin().SetSkin({.background = kBackground});
    Skin().AttachWindow(window_);
    Skin().RenderWindow(Skin().NumberOf(window_), nullptr, false);
    return *Skin().Find(window_);
  }
  // The colour a canvas of the control shows at its (5, 5).
  static COLORREF CanvasPixel(HWND control) {
    RECT rc{0, 0, 20, 10};
    HDC canvas = controls::CreateControlCanvas(control, rc);
    const COLORREF colour = canvas ? GetPixel(canvas, 5, 5) : CLR_INVALID;
    controls::ReleaseControlCanvas(canvas);
    return colour;
  }
  HWND window_ = nullptr, tab_ = nullptr;
};

TEST_F(SkinBackdropTest, MovedControlShowsThePictureAtItsNewPlace) {
  HWND button = NewChild(window_, L"Button", BS_PUSHBUTTON, 40, 60, 80, 24, L"b");
  SkinnedWindow& w = Attach();
  ASSERT_EQ(CanvasPixel(button), kBackground);
  SetPixel(w.mem.dc, 20 + 5, 100 + 5, kMark);
  SetWindowPos(button, nullptr, 20, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(CanvasPixel(button), kMark);
}

TEST_F(SkinBackdropTest, ControlGivenAnotherParentTakesItsTint) {
  HWND button = NewChild(window_, L"Button", BS_PUSHBUTTON, 10, 60, 80, 24, L"b");
  Attach();
  ASSERT_TRUE(Skin().SkinContainer(tab_, true, kTint, 255, false));
  ASSERT_EQ(CanvasPixel(button), kBackground);
  SetParent(button, tab_);
  EXPECT_EQ(CanvasPixel(button), kTint);
  SetParent(button, window_);
  EXPECT_EQ(CanvasPixel(button), kBackground);
}

TEST_F(SkinBackdropTest, ContainerPutAroundPaintedControlsTintsThem) {
  HWND inTab = NewChild(tab_, L"Button", BS_PUSHBUTTON, 10, 30, 60, 24, L"c");
  SkinnedWindow& w = Attach();
  controls::AttachPushButtons(Skin().NumberOf(window_), tab_);
  ASSERT_EQ(CanvasPixel(inTab), kBackground);
  ASSERT_TRUE(Skin().SkinContainer(tab_, true, kTint, 255, false));
  EXPECT_EQ(CanvasPixel(inTab), kTint);
  // The tint is read at each paint: a container's colour changed shows at once.
  w.registries.containers.At(1).backColour = 0x0000FF;
  EXPECT_EQ(CanvasPixel(inTab), static_cast<COLORREF>(0x0000FF));
}

}  // namespace
}  // namespace skin
