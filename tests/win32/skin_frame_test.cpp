// The drawn frame and the control skinning core under Wine: attaching, caption buttons, the off-screen
// picture, control canvases, hover repaints, releasing a window's skin and renumbering, and GDI leaks.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "skin/controls/attach.h"
#include "skin/controls/canvas.h"
#include "skin/controls/properties.h"
#include "skin/frame_geometry.h"
#include "skin/gdiplus/picture.h"
#include "skin/skin_object.h"
#include "skin_test_support.h"

namespace skin {
namespace {

using testing::NewChild;
using testing::NewTopLevel;
using testing::PixelOf;

class SkinFrameTest : public testing::SkinnedWindowTest {};

int Commands(SkinnedWindow& w, int i) { return w.captionButtons[static_cast<size_t>(i)].box.command; }

TEST_F(SkinFrameTest, AttachReadsTheBoxesOfTheWindowStyle) {
  HWND dialog = Keep(NewTopLevel(266, 136));
  HWND main = Keep(NewTopLevel(594, 360, WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
  Skin().AttachWindow(dialog);
  AttachOptions options;
  options.captionHeight = 30;
  options.showMainMenu = true;
  options.captionGloss = true;
  options.statusHeight = 25;
  Skin().AttachWindow(main, options);
  Skin().AttachWindow(main, options);  // a second attach is ignored
  ASSERT_EQ(Skin().WindowCount(), 2);
  SkinnedWindow* d = Skin().Find(dialog);
  SkinnedWindow* m = Skin().Find(main);
  ASSERT_TRUE(d && m);
  EXPECT_EQ(d->captionHeight, 25);
  ASSERT_EQ(d->captionButtons.size(), 1u);
  EXPECT_EQ(Commands(*d, 0), kCommandClose);
  EXPECT_EQ(m->captionHeight, 30);
  ASSERT_EQ(m->captionButtons.size(), 4u);
  EXPECT_EQ(Commands(*m, 0), kCommandMainMenu);
  EXPECT_EQ(Commands(*m, 3), kCommandClose);
  EXPECT_EQ(m->statusHeight, 25);
  EXPECT_EQ(m->tooltipCount, 4);
  EXPECT_EQ(prop::Get(main, prop::kIndex), 2);
  EXPECT_TRUE(GetWindowLongPtrW(main, GWL_STYLE) & WS_SYSMENU);
  // The skin's procedure stands before the window's own, which "Hw_hProc" names.
  EXPECT_NE(prop::Get(main, prop::kPreviousProc), 0);
  EXPECT_NE(GetWindowLongPtrW(main, GWLP_WNDPROC), prop::Get(main, prop::kPreviousProc));
  // The tooltip holds one tool a button, with the button's text.
  EXPECT_EQ(SendMessageW(m->tooltip.Hwnd(), TTM_GETTOOLCOUNT, 0, 0), 4);

  bool clicked = false;
  EXPECT_TRUE(Skin().AddCaptionButton(main, {}, L"换皮肤", [&clicked] { clicked = true; }));
  ASSERT_EQ(m->captionButtons.size(), 5u);
  EXPECT_EQ(Commands(*m, 0), kCommandCustom);
  EXPECT_EQ(m->captionButtons[0].tooltipText, L"换皮肤");
  Skin().OnCaptionButtonClick(2, 1);
  EXPECT_TRUE(clicked);
  EXPECT_FALSE(Skin().AddCaptionButton(Keep(NewTopLevel(50, 50)), {}, L"", {}));
  // A main-menu button without a handler does nothing.
  Skin().OnCaptionButtonClick(2, 2);
}

// The rounded region comes with the size and the showing, before any paint: a window shown on a busy machine
// must not show square corners until its first picture. No message is handled between the steps below, so
// no paint runs.
TEST_F(SkinFrameTest, TheRoundedRegionIsThereBeforeTheFirstPaint) {
  auto corners = [](HWND hwnd, int width, int height) {
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    const int kind = GetWindowRgn(hwnd, region);
    const bool rounded = kind != ERROR && kind != NULLREGION && !PtInRegion(region, 0, 0) &&
                         !PtInRegion(region, width - 1, height - 1) &&
                         PtInRegion(region, width / 2, height / 2);
    DeleteObject(region);
    return rounded;
  };
  // Attached while hidden, then shown.
  HWND hidden = Keep(NewTopLevel(300, 200));
  Skin().AttachWindow(hidden);
  ShowWindow(hidden, SW_SHOWNOACTIVATE);
  EXPECT_TRUE(corners(hidden, 300, 200)) << "shown";
  // Sized again while shown.
  SetWindowPos(hidden, nullptr, 0, 0, 360, 240, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_TRUE(corners(hidden, 360, 240)) << "sized";
}

TEST_F(SkinFrameTest, RenderDrawsBackgroundCaptionAndRegion) {
  HWND hwnd = Keep(NewTopLevel(300, 200, WS_MINIMIZEBOX | WS_MAXIMIZEBOX, /*show=*/true));
  Skin().SetSkin({.background = 0x00C000});
  AttachOptions options;
  options.captionHeight = 30;
  options.captionGloss = true;
  Skin().AttachWindow(hwnd, options);
  const int number = Skin().NumberOf(hwnd);
  Skin().RenderWindow(number, nullptr, false);
  SkinnedWindow* w = Skin().Find(hwnd);
  ASSERT_NE(w->mem.bits, nullptr);
  EXPECT_EQ(PixelOf(w->mem, 150, 150), 0x00C000u);
  // The corner lies outside the rounded clip: the magenta the picture was cleared to.
  const Colour corner = PixelOf(w->mem, 0, 0);
  EXPECT_GE(RedOf(corner), 200u);
  EXPECT_GE(BlueOf(corner), 200u);
  EXPECT_LE(GreenOf(corner), 80u);
  // The gloss whitens the top of the caption band and fades out towards its bottom.
  const Colour top = PixelOf(w->mem, 150, 3), low = PixelOf(w->mem, 150, 28);
  EXPECT_GT(RedOf(top), 80u);
  EXPECT_GT(RedOf(top), RedOf(low));
  // The rounded window region leaves the corners out.
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(hwnd, region), ERROR);
  EXPECT_FALSE(PtInRegion(region, 0, 0));
  EXPECT_FALSE(PtInRegion(region, 299, 199));
  EXPECT_TRUE(PtInRegion(region, 150, 100));
  EXPECT_TRUE(PtInRegion(region, 3, 100));
  DeleteObject(region);
  // The off-screen picture is on the window's properties.
  EXPECT_EQ(prop::GetHandle<HBITMAP>(hwnd, prop::kOffscreenBitmap), w->mem.bitmap);
  EXPECT_NE(prop::Get(hwnd, prop::kFirstSelected), 0);
  // A skin picture stretched over the window.
  Skin().SetSkin({.bytes = testing::SolidPicture(97, 59, 0xC00000), .mode = 3});
  Skin().RenderWindow(number, nullptr, false);
  EXPECT_EQ(PixelOf(w->mem, 150, 150), 0xC00000u);
}

TEST_F(SkinFrameTest, CaptionButtonHoverAndPressDrawOnlyTheirBox) {
  HWND hwnd = Keep(NewTopLevel(300, 200, WS_MINIMIZEBOX, /*show=*/true));
  Skin().SetSkin({.background = 0x404040});
  Skin().AttachWindow(hwnd);
  const int number = Skin().NumberOf(hwnd);
  Skin().RenderWindow(number, nullptr, false);
  SkinnedWindow* w = Skin().Find(hwnd);
  const RectF close = w->captionButtons[1].box.rect;
  const int cx = static_cast<int>(close.x + 3), cy = static_cast<int>(close.y + close.height / 2);
  const Colour plain = PixelOf(w->mem, cx, cy);
  const Colour outside = PixelOf(w->mem, 150, 100);
  {
    Gdiplus::Graphics g(w->mem.surface.get());
    Skin().DrawCaptionButton(number, 2, g, true, false, 240);
  }
  const Colour glowing = PixelOf(w->mem, cx, cy);
  EXPECT_GT(RedOf(glowing), RedOf(plain) + 40);  // the close button glows red
  {
    Gdiplus::Graphics g(w->mem.surface.get());
    Skin().DrawCaptionButton(number, 2, g, true, false, 0);
  }
  EXPECT_EQ(PixelOf(w->mem, cx, cy), plain);  // drawn from the snapshot again, no glow left
  {
    Gdiplus::Graphics g(w->mem.surface.get());
    Skin().DrawCaptionButton(number, 2, g, true, true, 0);
  }
  const Colour pressed = PixelOf(w->mem, cx, cy);
  EXPECT_GT(RedOf(pressed), GreenOf(pressed) + 60);  // pressed close: red
  EXPECT_EQ(PixelOf(w->mem, 150, 100), outside);
}

// The caption band of a window's picture, pixel by pixel.
std::vector<Colour> CaptionBand(const SkinnedWindow& w) {
  std::vector<Colour> band;
  for (int y = 0; y < w.captionHeight; ++y) {
    for (int x = 0; x < w.mem.width; ++x) band.push_back(PixelOf(w.mem, x, y));
  }
  return band;
}

// An icon whose every pixel is half transparent, so that drawing it twice over itself shows.
HICON HalfTransparentIcon() {
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 16, -16, 1, 32, BI_RGB};
  void* bits = nullptr;
  HBITMAP colour = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  auto* p = static_cast<std::uint32_t*>(bits);
  for (int i = 0; i < 16 * 16; ++i) p[i] = 0x80000080u;  // premultiplied dark red, alpha 128
  HBITMAP mask = CreateBitmap(16, 16, 1, 1, nullptr);
  ICONINFO icon{TRUE, 0, 0, mask, colour};
  HICON result = CreateIconIndirect(&icon);
  DeleteObject(colour);
  DeleteObject(mask);
  return result;
}

// A title or a caption button drawn again on its own (a new title, a glow tick, a press) leaves every pixel
// of the caption band as the whole picture had it: nothing of a neighbour is wiped, nothing drawn twice.
TEST_F(SkinFrameTest, TitleAndButtonsDrawnAgainGiveTheWholePicturesBand) {
  HWND hwnd = Keep(NewTopLevel(400, 200, WS_MINIMIZEBOX | WS_MAXIMIZEBOX, /*show=*/true));
  SetWindowTextW(hwnd, L"澜汐 a title long enough to reach the caption buttons of the window");
  Skin().SetSkin({.bytes = testing::TwoHalvesPicture(64, 64, 0x3060A0, 0xA06030), .mode = 3});
  HICON icon = HalfTransparentIcon();
  ASSERT_NE(icon, nullptr);
  Skin().State().appIcon = icon;
  AttachOptions options;
  options.showTitle = true;
  options.showHelp = true;
  options.showMainMenu = true;
  Skin().AttachWindow(hwnd, options);
  const int number = Skin().NumberOf(hwnd);
  Skin().RenderWindow(number, nullptr, false);
  SkinnedWindow* w = Skin().Find(hwnd);
  ASSERT_EQ(w->captionButtons.size(), 5u);
  const std::vector<Colour> whole = CaptionBand(*w);
  auto differing = [&] {
    const std::vector<Colour> now = CaptionBand(*w);
    int count = 0;
    for (size_t i = 0; i < now.size(); ++i) count += now[i] != whole[i];
    return count;
  };
  {
    Gdiplus::Graphics g(w->mem.surface.get());
    const std::wstring other = L"另一个标题";
    Skin().DrawTitle(number, g, /*drawOnly=*/false, &other);
    Skin().DrawTitle(number, g, /*drawOnly=*/false);
  }
  EXPECT_EQ(differing(), 0) << "the title set and set back";
  for (int i = 1; i <= 5; ++i) {
    {
      Gdiplus::Graphics g(w->mem.surface.get());
      Skin().DrawCaptionButton(number, i, g, /*drawOnly=*/false, /*pressed=*/true, 0);
      for (int alpha : {240, 120, 0})
        Skin().DrawCaptionButton(number, i, g, /*drawOnly=*/false, false, alpha);
    }
    EXPECT_EQ(differing(), 0) << "button " << i << " pressed, glowing and plain again";
  }
  Skin().State().appIcon = nullptr;
  DestroyIcon(icon);
}

TEST_F(SkinFrameTest, ControlsEnterTheirRegistriesOnce) {
  HWND hwnd = Keep(NewTopLevel(300, 200));
  HWND push = NewChild(hwnd, L"Button", BS_PUSHBUTTON, 10, 40, 80, 24, L"按钮");
  HWND owner = NewChild(hwnd, L"Button", BS_OWNERDRAW, 10, 70, 80, 24, L"自绘");
  HWND check = NewChild(hwnd, L"Button", BS_AUTOCHECKBOX, 10, 100, 80, 24, L"选择");
  HWND radio = NewChild(hwnd, L"Button", BS_AUTORADIOBUTTON, 10, 130, 80, 24, L"单选");
  HWND group = NewChild(hwnd, L"Button", BS_GROUPBOX, 100, 40, 80, 80, L"组");
  HWND edit = NewChild(hwnd, L"Edit", 0, 200, 40, 80, 20);
  HWND list = NewChild(hwnd, L"ListBox", 0, 200, 70, 80, 60);
  HWND combo = NewChild(hwnd, L"ComboBox", CBS_DROPDOWNLIST, 200, 140, 80, 100);
  HWND slider = NewChild(hwnd, TRACKBAR_CLASSW, 0, 100, 130, 80, 24);
  HWND progress = NewChild(hwnd, PROGRESS_CLASSW, 0, 100, 160, 80, 10);
  Skin().AttachWindow(hwnd);
  SkinnedWindow* w = Skin().Find(hwnd);
  controls::Registries& r = w->registries;
  EXPECT_EQ(r.buttons.Count(), 3);
  EXPECT_TRUE(r.buttons.Find(push));
  EXPECT_FALSE(r.buttons.Find(owner));  // owner-drawn already: left out
  EXPECT_FALSE(r.buttons.Find(group));
  EXPECT_EQ(r.buttons.At(r.buttons.Find(check)).kind, controls::kCheckBox);
  EXPECT_EQ(r.buttons.At(r.buttons.Find(radio)).kind, controls::kRadioButton);
  EXPECT_EQ(r.buttons.At(r.buttons.Find(push)).font.name.empty(), false);
  EXPECT_EQ(r.edits.Count(), 1);
  EXPECT_TRUE(r.edits.Find(edit));
  EXPECT_EQ(prop::Get(edit, prop::kTextColour), 0);
  EXPECT_TRUE(r.listControls.Find(list));
  EXPECT_TRUE(r.comboBoxes.Find(combo));
  EXPECT_TRUE(r.sliders.Find(slider));
  EXPECT_TRUE(r.progressBars.Find(progress));
  EXPECT_EQ(prop::Get(push, prop::kIndex), r.buttons.Find(push));
  EXPECT_EQ(prop::Get(push, prop::kWindowNumber), 1);
  EXPECT_NE(prop::Get(push, prop::kPreviousProc), 0);
  // Attaching the children again adds nothing.
  controls::AttachControls(1, hwnd);
  EXPECT_EQ(r.buttons.Count(), 3);
  EXPECT_EQ(r.edits.Count(), 1);
  // Nothing is attached while controls are not skinned.
  HWND other = Keep(NewTopLevel(100, 100));
  NewChild(other, L"Button", BS_PUSHBUTTON, 10, 40, 80, 24, L"b");
  Skin().SetControlOptions(false);
  Skin().AttachWindow(other);
  EXPECT_EQ(Skin().Find(other)->registries.buttons.Count(), 0);
  // The text colour of a combo box goes on its edit child where it has one.
  EXPECT_TRUE(Skin().SetControlTextColor(push, 0xFF8800));
  EXPECT_EQ(prop::Get(push, prop::kTextColour), 0xFF8800);
}

TEST_F(SkinFrameTest, TwoButtonsHoveredInTurnRepaintOnEntryAndLeaveOnly) {
  HWND hwnd = Keep(NewTopLevel(300, 200));
  HWND first = NewChild(hwnd, L"Button", BS_PUSHBUTTON, 10, 40, 80, 24, L"一");
  HWND second = NewChild(hwnd, L"Button", BS_PUSHBUTTON, 100, 40, 80, 24, L"二");
  Skin().AttachWindow(hwnd);
  for (int i = 0; i < 5; ++i) SendMessageW(first, WM_MOUSEMOVE, 0, MAKELPARAM(5 + i, 5));
  EXPECT_EQ(controls::HoverRepaintCount(first), 1);
  SendMessageW(first, WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(controls::HoverRepaintCount(first), 2);
  for (int i = 0; i < 5; ++i) SendMessageW(second, WM_MOUSEMOVE, 0, MAKELPARAM(5 + i, 5));
  SendMessageW(second, WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(controls::HoverRepaintCount(second), 2);
  EXPECT_EQ(controls::HoverRepaintCount(first), 2);
  // Straight from one button to the other without a leave in between: each repaints once more.
  SendMessageW(first, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  SendMessageW(second, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  SendMessageW(second, WM_MOUSEMOVE, 0, MAKELPARAM(6, 5));
  EXPECT_EQ(controls::HoverRepaintCount(first), 3);
  EXPECT_EQ(controls::HoverRepaintCount(second), 3);
}

TEST_F(SkinFrameTest, DestroyingTheFirstWindowRenumbersTheSecond) {
  HWND first = NewTopLevel(200, 150);
  HWND second = Keep(NewTopLevel(200, 150));
  NewChild(first, L"Button", BS_PUSHBUTTON, 10, 40, 80, 24, L"a");
  HWND button = NewChild(second, L"Button", BS_PUSHBUTTON, 10, 40, 80, 24, L"b");
  HWND edit = NewChild(second, L"Edit", 0, 10, 70, 80, 20);
  Skin().AttachWindow(first);
  Skin().AttachWindow(second);
  Skin().RenderWindow(1, nullptr, false);
  ASSERT_EQ(prop::Get(second, prop::kIndex), 2);
  ASSERT_EQ(prop::Get(button, prop::kWindowNumber), 2);
  DestroyWindow(first);
  EXPECT_EQ(Skin().WindowCount(), 1);
  EXPECT_EQ(Skin().NumberOf(second), 1);
  EXPECT_EQ(prop::Get(second, prop::kIndex), 1);
  EXPECT_EQ(prop::Get(button, prop::kWindowNumber), 1);
  EXPECT_EQ(prop::Get(edit, prop::kWindowNumber), 1);
  // The procedures of the second window's controls still find their records.
  SendMessageW(button, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(controls::HoverRepaintCount(button), 1);
}

TEST_F(SkinFrameTest, ControlCanvasHoldsTheBackgroundBehindTheControl) {
  HWND hwnd = Keep(NewTopLevel(300, 200, 0, /*show=*/true));
  HWND button = NewChild(hwnd, L"Button", BS_PUSHBUTTON, 40, 60, 80, 24, L"b");
  HWND tab = NewChild(hwnd, WC_TABCONTROLW, 0, 150, 60, 140, 120);
  HWND inTab = NewChild(tab, L"Button", BS_PUSHBUTTON, 10, 30, 60, 24, L"c");
  Skin().SetSkin({.background = 0x0080FF});
  Skin().AttachWindow(hwnd);
  Skin().RenderWindow(1, nullptr, false);
  RECT rc{0, 0, 20, 10};
  HDC canvas = controls::CreateControlCanvas(button, rc);
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(GetPixel(canvas, 5, 5), static_cast<COLORREF>(0x0080FF));
  EXPECT_TRUE(controls::ReleaseControlCanvas(canvas));
  EXPECT_FALSE(controls::ReleaseControlCanvas(canvas));
  EXPECT_FALSE(controls::ReleaseControlCanvas(nullptr));
  // Inside a container without a back colour: no tint; with an opaque one: only the tint shows.
  ASSERT_TRUE(Skin().SkinContainer(tab, true, 0u, 255, false));
  canvas = controls::CreateControlCanvas(inTab, rc);
  EXPECT_EQ(GetPixel(canvas, 5, 5), static_cast<COLORREF>(0x0080FF));
  controls::ReleaseControlCanvas(canvas);
  SkinnedWindow* w = Skin().Find(hwnd);
  w->registries.containers.At(1).backColour = 0x00FF00;
  canvas = controls::CreateControlCanvas(inTab, rc);
  EXPECT_EQ(GetPixel(canvas, 5, 5), static_cast<COLORREF>(0x00FF00));
  controls::ReleaseControlCanvas(canvas);
  // A control of no skinned window gets a canvas that stays transparent black.
  HWND loose = Keep(NewTopLevel(100, 100));
  HWND looseButton = NewChild(loose, L"Button", BS_PUSHBUTTON, 10, 10, 50, 20, L"x");
  canvas = controls::CreateControlCanvas(looseButton, rc);
  EXPECT_EQ(GetPixel(canvas, 5, 5), static_cast<COLORREF>(0));
  controls::ReleaseControlCanvas(canvas);
  EXPECT_EQ(controls::LiveCanvasCount(), 0u);
}

TEST_F(SkinFrameTest, ControlColourAnswersWhileControlsAreTransparent) {
  HWND hwnd = Keep(NewTopLevel(300, 200, 0, /*show=*/true));
  HWND label = NewChild(hwnd, L"Static", 0, 10, 40, 80, 20, L"标签");
  HWND button = NewChild(hwnd, L"Button", BS_PUSHBUTTON, 10, 70, 80, 24, L"b");
  Skin().AttachWindow(hwnd);
  Skin().RenderWindow(1, nullptr, false);
  Skin().SetControlTextColor(label, 0x0000FF);
  HDC dc = GetDC(label);
  auto brush = reinterpret_cast<HBRUSH>(
      SendMessageW(hwnd, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(label)));
  EXPECT_NE(brush, nullptr);
  EXPECT_EQ(prop::GetHandle<HBRUSH>(label, prop::kBackgroundBrush), brush);
  EXPECT_NE(prop::Get(label, prop::kBackgroundBitmap), 0);
  EXPECT_EQ(GetTextColor(dc), static_cast<COLORREF>(0x0000FF));
  ReleaseDC(label, dc);
  dc = GetDC(button);
  brush = reinterpret_cast<HBRUSH>(
      SendMessageW(hwnd, WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(button)));
  EXPECT_EQ(brush, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
  ReleaseDC(button, dc);
  // Not transparent: the default answer.
  Skin().SetControlOptions(true);
  dc = GetDC(label);
  brush = reinterpret_cast<HBRUSH>(
      SendMessageW(hwnd, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(label)));
  EXPECT_NE(prop::GetHandle<HBRUSH>(label, prop::kBackgroundBrush), brush);
  ReleaseDC(label, dc);
}

// One life of a main-like window: attached with a status strip, painted, hovered, answered for its controls'
// colours and now and then sized anew (its pictures made again at the new size) `paints` times, through
// `skins` skin changes, then destroyed.
void WindowLife(int paints, int skins) {
  const gdiplus::Bytes pictures[2] = {testing::SolidPicture(97, 59, 0x3060C0, testing::kJpegFormat),
                                      testing::SolidPicture(64, 64, 0xC06030)};
  HWND window = NewTopLevel(320, 200, WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
  HWND label = NewChild(window, L"Static", 0, 10, 40, 80, 20, L"标签");
  HWND edit = NewChild(window, L"Edit", 0, 10, 70, 80, 20);
  AttachOptions options;
  options.captionHeight = 30;
  options.showMainMenu = true;
  options.statusHeight = 25;
  options.statusWidths = std::vector<int>{100, -1};
  Skin().AttachWindow(window, options);
  const int number = Skin().NumberOf(window);
  Skin().SetStatusPane(window, 1, L"状态");
  SkinnedWindow* w = Skin().Find(window);
  for (int i = 0; i < paints; ++i) {
    if (i % 10 == 5) {
      SetWindowPos(window, nullptr, 0, 0, 320 + (i / 10 % 3) * 8, 200,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    Skin().RenderWindow(number, nullptr, true);
    Skin().PresentWindow(number, nullptr);
    const RectF& b = w->captionButtons[static_cast<size_t>(i % 4)].box.rect;
    SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(static_cast<int>(b.x + 5), static_cast<int>(b.y + 5)));
    SendMessageW(window, WM_TIMER, reinterpret_cast<WPARAM>(window), 0);
    SendMessageW(window, WM_MOUSELEAVE, 0, 0);
    if (i % 10 == 0) {
      HDC dc = GetDC(edit);
      SendMessageW(window, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(edit));
      SendMessageW(window, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(label));
      ReleaseDC(edit, dc);
    }
  }
  for (int i = 0; i < skins; ++i)
    Skin().SetSkin({.bytes = pictures[i % 2], .accent = 0xFF8800, .mode = i % 5});
  DestroyWindow(window);
  Skin().SetDefaults();
  testing::Pump();
}

void AttachAndDestroy(int times) {
  for (int i = 0; i < times; ++i) {
    // Hidden: under a display without a window manager, destroying a shown window waits for the X server.
    HWND window = NewTopLevel(200 + i, 150, WS_MINIMIZEBOX);
    NewChild(window, L"Button", BS_PUSHBUTTON, 10, 40, 80, 24, L"b");
    NewChild(window, L"Edit", 0, 10, 70, 80, 20);
    Skin().AttachWindow(window);
    Skin().RenderWindow(Skin().NumberOf(window), nullptr, true);
    DestroyWindow(window);
  }
  testing::Pump();
}

TEST_F(SkinFrameTest, NoGdiObjectIsLeftBehind) {
  ASSERT_GE(testing::LiveGdiObjects(), 0) << "no honest count of this process's GDI objects here";
  {
    // The count must see what is made here, or it proves nothing.
    const int without = testing::LiveGdiObjects();
    HBRUSH probe[10];
    for (HBRUSH& b : probe) b = CreateSolidBrush(0x123456);
    const int with = testing::LiveGdiObjects();
    for (HBRUSH b : probe) DeleteObject(b);
    ASSERT_EQ(with - without, 10) << "the count does not follow this process's objects";
  }
  // Once first, for what the system and GDI+ make once and keep (fonts, caches, cached window DCs).
  WindowLife(20, 5);
  AttachAndDestroy(1);
  WindowLife(20, 5);
  const int before = testing::LiveGdiObjects();
  WindowLife(1000, 100);
  const int afterPaints = testing::LiveGdiObjects();
  // A leak of one object a paint, a hover, a skin change or a window would show in the hundreds; the system
  // may still add a cached object or two the first time some path runs.
  EXPECT_LE(afterPaints - before, 2) << "after 1,000 paints and hovers and 100 skin changes";
  AttachAndDestroy(100);
  EXPECT_EQ(testing::LiveGdiObjects(), afterPaints) << "after 100 windows attached and destroyed";
  WindowLife(1000, 0);
  EXPECT_EQ(testing::LiveGdiObjects(), afterPaints) << "after a second life of 1,000 paints";
  EXPECT_EQ(Skin().WindowCount(), 0);
}

// The built-in skin pictures stretched over a window (placement 3), as the background layer has them, against
// the same picture drawn by GDI+ with high-quality bicubic interpolation over the same fill: the layer's own
// scaler may differ from it by rounding and by the weight it gives the pixels around a sample, never by more
// than a few levels in any channel, at the sizes of the program's windows and of a maximised main window.
TEST_F(SkinFrameTest, TheStretchedSkinPictureLooksAsTheBicubicDrawOfIt) {
  constexpr int kLargestDifference = 20;  // of one channel at one pixel, in levels of 255
  constexpr double kLargestMean = 1.0;    // of all channels over the whole window
  struct Size {
    int width, height;
  };
  for (const char* file : {"default.jpg", "elegant.jpg", "blue.png", "green.jpg", "purple.jpg"}) {
    const gdiplus::Bytes bytes =
        gdiplus::ReadFileBytes(std::wstring(L"Z:" LANXI_SOURCE_DIR L"/resources/art/skins/") +
                               std::wstring(file, file + std::strlen(file)));
    ASSERT_FALSE(bytes.empty()) << file;
    Skin().SetSkin({.bytes = bytes, .accent = 0xFF8800, .mode = 3});
    auto picture = gdiplus::DecodePicture(bytes);
    ASSERT_TRUE(picture);
    for (const Size size : {Size{594, 360}, Size{266, 136}, Size{1280, 770}}) {
      HWND hwnd = Keep(NewTopLevel(size.width, size.height));
      AttachOptions options;
      options.captionEnabled = false;  // the background alone: no border, title or buttons over it
      Skin().AttachWindow(hwnd, options);
      Skin().RenderWindow(Skin().NumberOf(hwnd), nullptr, false);
      const SkinnedWindow* w = Skin().Find(hwnd);
      ASSERT_TRUE(w && w->backgroundLayer.bits);

      // What the bicubic draw gives.
      Gdiplus::Bitmap expected(size.width, size.height, PixelFormat32bppPARGB);
      {
        Gdiplus::Graphics g(&expected);
        Gdiplus::SolidBrush fill(Gdiplus::Color(ToArgb(Skin().State().backgroundColor, 255, true)));
        g.FillRectangle(&fill, 0, 0, size.width, size.height);
        g.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
        g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
        g.DrawImage(picture.get(), Gdiplus::Rect(0, 0, size.width, size.height), 0, 0,
                    static_cast<INT>(picture->GetWidth()), static_cast<INT>(picture->GetHeight()),
                    Gdiplus::UnitPixel);
      }
      Gdiplus::BitmapData data{};
      Gdiplus::Rect all(0, 0, size.width, size.height);
      ASSERT_EQ(expected.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data),
                Gdiplus::Ok);
      int largest = 0;
      double sum = 0;
      long counted = 0;
      // The rounded corners of the window's clip aside.
      for (int y = 4; y < size.height - 4; ++y) {
        const auto* row =
            static_cast<const std::uint8_t*>(data.Scan0) + static_cast<std::ptrdiff_t>(y) * data.Stride;
        for (int x = 4; x < size.width - 4; ++x) {
          const Colour shown = PixelOf(w->backgroundLayer, x, y);
          const std::uint8_t* e = row + static_cast<size_t>(x) * 4;
          const int d[3] = {std::abs(static_cast<int>(RedOf(shown)) - e[2]),
                            std::abs(static_cast<int>(GreenOf(shown)) - e[1]),
                            std::abs(static_cast<int>(BlueOf(shown)) - e[0])};
          for (int c : d) {
            largest = std::max(largest, c);
            sum += c;
            ++counted;
          }
        }
      }
      expected.UnlockBits(&data);
      const double mean = sum / static_cast<double>(counted);
      std::printf("%s at %d x %d: largest difference %d, mean %.2f\n", file, size.width, size.height, largest,
                  mean);
      EXPECT_LE(largest, kLargestDifference) << file << " at " << size.width << " x " << size.height;
      EXPECT_LE(mean, kLargestMean) << file << " at " << size.width << " x " << size.height;
    }
  }
}

// Maximised and restored by clicks on its box: the window is drawn again at its old size, as it was before
// (the restore only shrinks the window, for which the system sends no paint), no box left lit.
TEST_F(SkinFrameTest, MaximiseAndRestoreDrawTheWindowAgainAsItWas) {
  HWND hwnd = Keep(NewTopLevel(400, 200, WS_MINIMIZEBOX | WS_MAXIMIZEBOX, /*show=*/true));
  Skin().SetSkin({.background = 0x405060});
  Skin().AttachWindow(hwnd);
  const int number = Skin().NumberOf(hwnd);
  RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  testing::Pump();
  SkinnedWindow* w = Skin().Find(hwnd);
  const int maximise = Skin().FindMaximizeButton(number);
  ASSERT_GT(maximise, 0);
  const std::vector<Colour> before = CaptionBand(*w);
  RECT placed{};
  GetWindowRect(hwnd, &placed);
  SetCursorPos(placed.right + 300, placed.bottom + 300);
  auto click = [&] {
    const RectF box = w->captionButtons[static_cast<size_t>(maximise - 1)].box.rect;
    const LPARAM at =
        MAKELPARAM(static_cast<int>(box.x + box.width / 2), static_cast<int>(box.y + box.height / 2));
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(hwnd, WM_LBUTTONUP, 0, at);
    testing::Pump();
  };
  click();
  ASSERT_TRUE(w->maximized);
  click();
  RECT restored{};
  GetWindowRect(hwnd, &restored);
  ASSERT_EQ(restored.right - restored.left, placed.right - placed.left);
  ASSERT_EQ(w->mem.width, 400) << "the window's picture is not drawn again at its restored size";
  const std::vector<Colour> after = CaptionBand(*w);
  int differing = 0;
  for (size_t i = 0; i < after.size(); ++i) differing += after[i] != before[i];
  EXPECT_EQ(differing, 0) << "pixels of the caption band differ after maximise and restore";
}

}  // namespace
}  // namespace skin

namespace skin {
namespace {

// Pixels inside the window's region where what the window shows differs from its picture.
int ShownApartFromPicture(HWND hwnd, const SkinnedWindow& w) {
  const testing::Surface shown(hwnd);
  EXPECT_EQ(shown.Width(), w.mem.width);
  EXPECT_EQ(shown.Height(), w.mem.height);
  if (shown.Width() != w.mem.width || shown.Height() != w.mem.height) return -1;
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  const bool hasRegion = GetWindowRgn(hwnd, region) != ERROR;
  int differing = 0;
  for (int y = 0; y < shown.Height(); ++y) {
    for (int x = 0; x < shown.Width(); ++x) {
      if (hasRegion && !PtInRegion(region, x, y)) continue;
      differing += shown.At(x, y) != PixelOf(w.mem, x, y);
    }
  }
  DeleteObject(region);
  return differing;
}

// The first size change after the attach, a drag to a larger size or a click on the maximise box, shows the
// whole window drawn again: no old border, no second set of caption buttons left inside the larger window.
TEST_F(SkinFrameTest, TheFirstSizeChangeAfterAttachShowsTheWholeWindowDrawnAgain) {
  enum class Change { Larger, Maximised };
  for (const Change change : {Change::Larger, Change::Maximised}) {
    SCOPED_TRACE(change == Change::Larger ? "made larger" : "maximised");
    HWND hwnd = Keep(NewTopLevel(400, 200, WS_MINIMIZEBOX | WS_MAXIMIZEBOX, /*show=*/true));
    Skin().SetSkin({.bytes = testing::TwoHalvesPicture(64, 64, 0x3060A0, 0xA06030), .mode = 3});
    Skin().AttachWindow(hwnd);
    const int number = Skin().NumberOf(hwnd);
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    testing::Pump();
    SkinnedWindow* w = Skin().Find(hwnd);
    ASSERT_EQ(w->mem.width, 400);
    if (change == Change::Larger) {
      SetWindowPos(hwnd, nullptr, 0, 0, 560, 320, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
      const int maximise = Skin().FindMaximizeButton(number);
      ASSERT_GT(maximise, 0);
      const RectF box = w->captionButtons[static_cast<size_t>(maximise - 1)].box.rect;
      const LPARAM at =
          MAKELPARAM(static_cast<int>(box.x + box.width / 2), static_cast<int>(box.y + box.height / 2));
      SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
      SendMessageW(hwnd, WM_LBUTTONUP, 0, at);
    }
    UpdateWindow(hwnd);
    testing::Pump();
    ASSERT_GT(w->mem.width, 400) << "the window's picture is drawn at its new size";
    EXPECT_EQ(ShownApartFromPicture(hwnd, *w), 0) << "pixels shown that are not the window's new picture";
    DestroyWindow(hwnd);
    testing::Pump();
  }
}

}  // namespace
}  // namespace skin

namespace skin {
namespace {

// The background brush of a transparent label, asked for again and again: the brush made last is handed
// out as long as what it shows has not changed (the window's background, the label's place and size, the
// veil), and made again, with the new background in it, as soon as one of them has.
TEST_F(SkinFrameTest, TheBackgroundBrushIsKeptUntilWhatItShowsChanges) {
  HWND hwnd = Keep(NewTopLevel(300, 200, 0, /*show=*/true));
  HWND label = NewChild(hwnd, L"Static", 0, 10, 40, 80, 20, L"标签");
  Skin().SetSkin({.background = 0x0080FF});
  Skin().AttachWindow(hwnd);
  const int number = Skin().NumberOf(hwnd);
  Skin().RenderWindow(number, nullptr, false);
  // Asks for the label's brush; marks the bitmap behind it, so that a brush handed out again shows the mark.
  auto ask = [&] {
    HDC dc = GetDC(label);
    SendMessageW(hwnd, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(label));
    ReleaseDC(label, dc);
    auto bitmap = prop::GetHandle<HBITMAP>(label, prop::kBackgroundBitmap);
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    const COLORREF mark = GetPixel(memory, 0, 0), middle = GetPixel(memory, 40, 10);
    SetPixel(memory, 0, 0, 0x123456);
    SelectObject(memory, previous);
    DeleteDC(memory);
    return std::pair<bool, COLORREF>{mark == 0x123456, middle};
  };
  EXPECT_EQ(ask(), (std::pair<bool, COLORREF>{false, 0x0080FF}));
  EXPECT_EQ(ask(), (std::pair<bool, COLORREF>{true, 0x0080FF})) << "nothing changed: the same brush";
  Skin().SetSkin({.background = 0x00C000});
  EXPECT_EQ(ask(), (std::pair<bool, COLORREF>{false, 0x00C000})) << "another skin";
  EXPECT_TRUE(ask().first);
  MoveWindow(label, 12, 40, 80, 20, FALSE);
  EXPECT_FALSE(ask().first) << "moved";
  Skin().SetControlOptions(true, 100);
  const auto veiled = ask();
  EXPECT_FALSE(veiled.first) << "another veil";
  EXPECT_NE(veiled.second, static_cast<COLORREF>(0x00C000));
  SetWindowPos(hwnd, nullptr, 0, 0, 340, 220, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Skin().RenderWindow(number, nullptr, false);
  EXPECT_FALSE(ask().first) << "the window drawn at another size";
}

}  // namespace
}  // namespace skin
