// What skinned windows end up showing, read back after every paint has run: the text colour of a list box
// inside a container, radio buttons of a form drawn by the skin's radio painter, and the window's rounded
// corners free of the key colour the off-screen picture is cleared to.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/form.h"
#include "skin/controls/canvas.h"
#include "skin/skin_object.h"
#include "skin_test_support.h"

namespace skin {
namespace {

using testing::NewChild;
using testing::NewTopLevel;

// The pixels a window shows over a rectangle of its client area.
class Shown {
 public:
  Shown(HWND window, const RECT& area) : width_(area.right - area.left), height_(area.bottom - area.top) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width_, -height_, 1, 32, BI_RGB};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    // What the screen shows there, as the user sees it.
    POINT origin{area.left, area.top};
    ClientToScreen(window, &origin);
    HDC dc = GetDC(nullptr);
    BitBlt(memory, 0, 0, width_, height_, dc, origin.x, origin.y, SRCCOPY);
    ReleaseDC(nullptr, dc);
    GdiFlush();
    const auto* p = static_cast<const std::uint32_t*>(bits);
    pixels_.assign(p, p + static_cast<size_t>(width_) * height_);
    SelectObject(memory, previous);
    DeleteDC(memory);
    DeleteObject(bitmap);
  }
  Colour At(int x, int y) const {
    const std::uint32_t p = pixels_[static_cast<size_t>(y) * width_ + x];
    return Rgb((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
  int Count(const std::function<bool(Colour)>& test) const {
    int n = 0;
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) n += test(At(x, y));
    return n;
  }

 private:
  int width_, height_;
  std::vector<std::uint32_t> pixels_;
};

RECT ClientOf(HWND window) {
  RECT rc{};
  GetClientRect(window, &rc);
  return rc;
}

int Distance(Colour a, Colour b) {
  return std::abs(static_cast<int>(RedOf(a)) - static_cast<int>(RedOf(b))) +
         std::abs(static_cast<int>(GreenOf(a)) - static_cast<int>(GreenOf(b))) +
         std::abs(static_cast<int>(BlueOf(a)) - static_cast<int>(BlueOf(b)));
}

class SkinScreenLookTest : public testing::SkinnedWindowTest {};

TEST_F(SkinScreenLookTest, AListBoxInAContainerDrawsItsLinesInItsTextColourAndItsSelectionAsBefore) {
  Skin().SetSkin({.background = 0x3070C0});
  HWND hwnd = Keep(NewTopLevel(300, 200, 0, /*show=*/true));
  HWND tab = NewChild(hwnd, WC_TABCONTROLW, WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 10, 30, 280, 160);
  HWND list = CreateWindowExW(WS_EX_CLIENTEDGE, L"ListBox", L"",
                              WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_EXTENDEDSEL | LBS_NOTIFY |
                                  LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS,
                              8, 32, 256, 114, tab, nullptr, GetModuleHandleW(nullptr), nullptr);
  for (const wchar_t* song : {L"Qing Tian", L"Dao Xiang", L"Ye Qu"})
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(song));
  Skin().AttachWindow(hwnd);
  ASSERT_TRUE(Skin().SkinContainer(tab, true, static_cast<Colour>(GetSysColor(COLOR_BTNFACE)), 20, true));
  Skin().SetControlTextColor(list, 0x0000FF);
  SendMessageW(list, LB_SETSEL, TRUE, 1);
  // The colour is given after the list box may have painted (its window was shown before): it is painted
  // again now, not whenever Wine's late activation of the window happens to ask for it.
  RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  testing::Pump();
  RECT first{}, second{};
  SendMessageW(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
  SendMessageW(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
  const Shown line(list, first), selected(list, second);
  auto red = [](Colour c) { return RedOf(c) >= 160 && GreenOf(c) <= 90 && BlueOf(c) <= 90; };
  auto dark = [](Colour c) { return RedOf(c) <= 70 && GreenOf(c) <= 70 && BlueOf(c) <= 70; };
  EXPECT_GE(line.Count(red), 20) << "the line's text in red";
  EXPECT_EQ(line.Count(dark), 0) << "no text in black";
  // The selected line keeps the system's highlight look.
  const Colour highlight = GetSysColor(COLOR_HIGHLIGHT);
  EXPECT_GE(selected.Count([&](Colour c) { return Distance(c, highlight) <= 12; }), 200);
  EXPECT_EQ(selected.Count(red), 0);
}

// The radio buttons of a form, four in one group as in the hotkey window.
form::FormSpec RadioForm() {
  form::FormSpec layout;
  layout.caption = L"单选框";
  layout.x = 100;
  layout.y = 100;
  layout.width = 266;
  layout.height = 136;
  for (int i = 0; i < 4; ++i) {
    layout.controls.push_back({form::Kind::RadioButton, L"单选框" + std::to_wstring(i + 1), 8, 32 + 24 * i,
                               50, 24, L"选项" + std::to_wstring(i + 1)});
  }
  return layout;
}

TEST_F(SkinScreenLookTest, FormRadioButtonsArePaintedByTheSkinAndKeepTheirBehaviour) {
  Skin().SetSkin({.background = 0x3070C0});
  form::Form window(RadioForm());
  ASSERT_TRUE(window.Load(/*hidden=*/true));
  std::vector<int> clicks;
  HWND radios[4];
  for (int i = 0; i < 4; ++i) {
    radios[i] = window.Control(L"单选框" + std::to_wstring(i + 1));
    window.OnClick(L"单选框" + std::to_wstring(i + 1), [&clicks, i] { clicks.push_back(i); });
  }
  Skin().AttachWindow(window.Hwnd());
  SkinnedWindow* w = Skin().Find(window.Hwnd());
  ASSERT_NE(w, nullptr);
  for (HWND radio : radios) {
    const int index = w->registries.buttons.Find(radio);
    ASSERT_NE(index, 0) << "each radio button is taken by the skin";
    EXPECT_EQ(w->registries.buttons.At(index).kind, controls::kRadioButton);
  }
  window.Show();
  // Wine activates a window shown on its display a moment later, when the X server answers; the focus that
  // activation gives an automatic radio button clicks it. The steps below start once the window is active.
  for (ULONGLONG end = GetTickCount64() + 5000;
       GetActiveWindow() != window.Hwnd() && GetTickCount64() < end;) {
    testing::Pump();
    Sleep(10);
  }
  auto checked = [&] {
    std::vector<int> on;
    for (int i = 0; i < 4; ++i)
      if (SendMessageW(radios[i], BM_GETCHECK, 0, 0) == BST_CHECKED) on.push_back(i);
    return on;
  };
  // A click checks one and unchecks the others; the space key on a focused one does the same.
  SendMessageW(radios[1], BM_CLICK, 0, 0);
  EXPECT_EQ(checked(), std::vector<int>{1});
  SendMessageW(radios[3], BM_CLICK, 0, 0);
  EXPECT_EQ(checked(), std::vector<int>{3});
  SetFocus(radios[0]);
  SendMessageW(radios[0], WM_KEYDOWN, VK_SPACE, 0x00390001);
  SendMessageW(radios[0], WM_KEYUP, VK_SPACE, 0xC0390001);
  EXPECT_EQ(checked(), std::vector<int>{0});
  EXPECT_EQ(clicks, (std::vector<int>{1, 3, 0}));
  // Checked by the program, as the window does when it opens for a record.
  for (HWND radio : radios) SendMessageW(radio, BM_SETCHECK, BST_UNCHECKED, 0);
  SendMessageW(radios[2], BM_SETCHECK, BST_CHECKED, 0);
  EXPECT_EQ(checked(), std::vector<int>{2});
  UpdateWindow(window.Hwnd());
  RedrawWindow(window.Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  testing::Pump();
  ASSERT_EQ(checked(), std::vector<int>{2}) << "the check moved while the window was painted";
  // The skin's dot: a teal ring (0, 128, 128) round a light centre, in the checked one only.
  auto teal = [](Colour c) {
    return RedOf(c) <= 60 && GreenOf(c) >= 90 && BlueOf(c) >= 90 &&
           std::abs(static_cast<int>(GreenOf(c)) - static_cast<int>(BlueOf(c))) <= 30;
  };
  for (int i = 0; i < 4; ++i) {
    const Shown shown(radios[i], ClientOf(radios[i]));
    if (i == 2) {
      EXPECT_GE(shown.Count(teal), 4) << "the checked radio button's dot";
    } else {
      EXPECT_EQ(shown.Count(teal), 0) << "radio button " << i + 1;
    }
  }
  window.Destroy();
}

// What a control's own window surface holds now: the pixels it painted last, read through its window DC (not
// from the screen, which the display shows a moment later, and not by asking the control to paint again).
Colour PaintedPixel(HWND control, int x, int y) {
  HDC dc = GetDC(control);
  const Colour c = GetPixel(dc, x, y);
  ReleaseDC(control, dc);
  return c;
}

// A tab page's controls report to the form, as the form layer arranges it: the window paints its buttons.
LRESULT CALLBACK ReportToForm(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  if (msg == WM_DRAWITEM || msg == WM_COMMAND || msg == WM_CTLCOLORBTN)
    return SendMessageW(GetParent(hwnd), msg, wParam, lParam);
  return DefSubclassProc(hwnd, msg, wParam, lParam);
}

// The start-up of a window laid out as the main window: hidden, a tab control that clips its children holding
// a sound button, the skin attached and the tab made a container; then shown. Whichever paints first, the
// button or its window, the button's corners end up showing the window's picture behind them, not the dark
// of a canvas copied before there was a picture.
TEST_F(SkinScreenLookTest, AButtonPaintedBeforeItsWindowsFirstPictureShowsThePictureAtItsCorners) {
  constexpr Colour kPicture = 0x2080E0;  // orange
  Skin().SetSkin({.bytes = testing::SolidPicture(64, 64, kPicture), .accent = 0xFF8800, .mode = 3});
  enum class First { Button, Window, Nobody };
  for (const First first : {First::Button, First::Window, First::Nobody}) {
    SCOPED_TRACE(first == First::Button   ? "the button paints first"
                 : first == First::Window ? "the window paints first"
                                          : "the message queue decides");
    HWND hwnd = Keep(NewTopLevel(300, 200));
    HWND tab = NewChild(hwnd, WC_TABCONTROLW, WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 10, 30, 280, 160);
    SetWindowSubclass(tab, &ReportToForm, 1, 0);
    HWND button = NewChild(tab, L"Button", BS_PUSHBUTTON, 20, 40, 96, 32, L"音效1");
    Skin().AttachWindow(hwnd);
    ASSERT_TRUE(Skin().SkinContainer(tab, true, static_cast<Colour>(GetSysColor(COLOR_BTNFACE)), 20, true));
    Skin().SetControlTextColor(button, 0xFF8800);
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    if (first == First::Button) {
      UpdateWindow(button);
      ASSERT_EQ(Skin().Find(hwnd)->mem.dc, nullptr) << "the button painted before the window's first picture";
    } else if (first == First::Window) {
      UpdateWindow(hwnd);
    }
    testing::Pump();
    const Colour corners[] = {PaintedPixel(button, 0, 0), PaintedPixel(button, 95, 0),
                              PaintedPixel(button, 0, 31), PaintedPixel(button, 95, 31)};
    for (const Colour corner : corners) {
      // The picture with the container's faint tint over it; a corner copied from no picture is near black.
      EXPECT_LE(Distance(corner, kPicture), 60) << std::hex << "corner 0x" << corner;
    }
  }
}

// An edit box with a sunken border shows, behind its text and beside it, the window's picture exactly where
// the picture lies under the box's client area (here under no veil): not the picture shifted by the border.
TEST_F(SkinScreenLookTest, AnEditBoxShowsThePictureRightBehindItsClientArea) {
  constexpr int kWidth = 300, kHeight = 200;
  Skin().SetSkin({.bytes = testing::CheckerPicture(kWidth, kHeight, 3, 0x303030, 0xD0D0D0), .mode = 3});
  HWND hwnd = Keep(NewTopLevel(kWidth, kHeight, 0, /*show=*/true));
  HWND edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"Edit", L"ab", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 40,
                              60, 160, 24, hwnd, nullptr, GetModuleHandleW(nullptr), nullptr);
  Skin().AttachWindow(hwnd);
  RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  testing::Pump();
  const SkinnedWindow* w = Skin().Find(hwnd);
  ASSERT_NE(w->mem.bits, nullptr);
  POINT origin{0, 0};
  MapWindowPoints(edit, hwnd, &origin, 1);
  const testing::Surface shown(edit);
  ASSERT_GT(shown.Width(), 100);
  // The right half of the box, away from the text and the caret.
  int compared = 0, differing = 0;
  for (int y = 0; y < shown.Height(); ++y) {
    for (int x = shown.Width() / 2; x < shown.Width(); ++x) {
      ++compared;
      differing += Distance(shown.At(x, y), testing::PixelOf(w->mem, origin.x + x, origin.y + y)) > 6;
    }
  }
  EXPECT_EQ(differing, 0) << "of " << compared << " pixels";
}

TEST_F(SkinScreenLookTest, NoPixelOfTheWindowRegionKeepsTheKeyColour) {
  // Grey, so that any magenta blended in shows as red and blue above green: a plain colour, and a picture
  // stretched over the window.
  for (const bool picture : {false, true}) {
    if (picture) {
      Skin().SetSkin({.bytes = testing::SolidPicture(64, 64, 0x808080), .accent = 0xFF8800, .mode = 3});
    } else {
      Skin().SetSkin({.background = 0x808080});
    }
    for (const SIZE size : {SIZE{300, 200}, SIZE{257, 143}}) {
      HWND hwnd = Keep(NewTopLevel(size.cx, size.cy, 0, /*show=*/true));
      Skin().AttachWindow(hwnd);
      UpdateWindow(hwnd);
      testing::Pump();
      HRGN region = CreateRectRgn(0, 0, 0, 0);
      ASSERT_NE(GetWindowRgn(hwnd, region), ERROR);
      const SkinnedWindow* w = Skin().Find(hwnd);
      ASSERT_NE(w->mem.bits, nullptr);
      int tinted = 0;
      for (int y = 0; y < size.cy; ++y) {
        for (int x = 0; x < size.cx; ++x) {
          if (!PtInRegion(region, x, y)) continue;
          const Colour c = testing::PixelOf(w->mem, x, y);
          if (static_cast<int>(RedOf(c)) - static_cast<int>(GreenOf(c)) > 8 ||
              static_cast<int>(BlueOf(c)) - static_cast<int>(GreenOf(c)) > 8) {
            ADD_FAILURE() << "pixel (" << x << "," << y << ") inside the region of a " << size.cx << " x "
                          << size.cy << " window is " << std::hex << c;
            ++tinted;
          }
        }
      }
      EXPECT_EQ(tinted, 0);
      DeleteObject(region);
    }
  }
}

}  // namespace
}  // namespace skin
