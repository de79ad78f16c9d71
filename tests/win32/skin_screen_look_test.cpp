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

class SkinScreenLookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Skin().SetDefaults();
    Skin().SetControlOptions(true, 0);  // skinned and transparent, as the program has them
  }
  void TearDown() override {
    for (HWND w : windows_) DestroyWindow(w);
    testing::Pump();
    Skin().SetDefaults();
  }
  HWND Keep(HWND w) {
    windows_.push_back(w);
    return w;
  }
  std::vector<HWND> windows_;
};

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
  UpdateWindow(hwnd);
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

}  // namespace
}  // namespace skin
