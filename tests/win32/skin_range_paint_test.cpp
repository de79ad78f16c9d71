// How skinned sliders, progress bars and up-down controls reach the screen under Wine: a move draws
// nothing by itself and the control is drawn again at its next paint, and a picture of a control asked into
// a DC (WM_PRINTCLIENT) is what its paints put on the window's own surface, pixel for pixel, also for a
// control with a border around its client area.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "skin/controls/attach.h"
#include "skin/skin_object.h"
#include "skin_test_support.h"

namespace skin {
namespace {

using testing::NewTopLevel;

constexpr Colour kMark = 0x0000FF;  // red: what no look of these controls has

// The pixels of `dc` over a w x h rectangle from its origin.
std::vector<COLORREF> PixelsOf(HDC dc, int width, int height) {
  std::vector<COLORREF> pixels;
  pixels.reserve(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels.push_back(GetPixel(dc, x, y));
  return pixels;
}

COLORREF WindowPixel(HWND control, int x, int y) {
  HDC dc = GetWindowDC(control);
  const COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(control, dc);
  return c;
}

struct Control {
  const char* what;
  const wchar_t* className;
  bool takesABorder;  // the up-down control takes WS_BORDER off its style when it is made
};

const Control kControls[] = {
    {"slider", TRACKBAR_CLASSW, true},
    {"progress bar", PROGRESS_CLASSW, true},
    {"up-down control", UPDOWN_CLASSW, false},
};

class SkinRangePaintTest : public testing::SkinnedWindowTest {
 protected:
  void SetUp() override {
    SkinnedWindowTest::SetUp();
    Skin().SetSkin({.background = 0x808080});
    window_ = Keep(NewTopLevel(320, 200, 0, /*show=*/true));
  }
  HWND NewControl(const Control& c, DWORD style = 0) {
    const bool upDown = c.className == std::wstring(UPDOWN_CLASSW);
    HWND control =
        CreateWindowExW(0, c.className, L"", WS_CHILD | WS_VISIBLE | style, 20, 40, upDown ? 17 : 160,
                        upDown ? 30 : 24, window_, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (c.className == std::wstring(PROGRESS_CLASSW)) SendMessageW(control, PBM_SETPOS, 40, 0);
    testing::AttachAndPaintAll(window_);
    return control;
  }
  HWND window_ = nullptr;
};

TEST_F(SkinRangePaintTest, AMoveDrawsNothingUntilTheNextPaint) {
  for (const Control& c : kControls) {
    HWND control = NewControl(c);
    HDC dc = GetWindowDC(control);
    SetPixel(dc, 3, 3, kMark);
    ReleaseDC(control, dc);
    GdiFlush();
    if (WindowPixel(control, 3, 3) != kMark) GTEST_SKIP() << "window pixels cannot be read";
    SendMessageW(control, WM_MOVE, 0, MAKELPARAM(20, 40));
    EXPECT_EQ(WindowPixel(control, 3, 3), kMark) << c.what << ": drawn at once, outside a paint";
    RedrawWindow(control, nullptr, nullptr, RDW_UPDATENOW);
    EXPECT_NE(WindowPixel(control, 3, 3), kMark) << c.what << ": not drawn again by the next paint";
    DestroyWindow(control);
    testing::Pump();
  }
}

TEST_F(SkinRangePaintTest, APictureAskedIntoADcIsWhatThePaintsDrewAlsoInsideABorder) {
  for (const Control& c : kControls) {
    if (!c.takesABorder) continue;
    HWND control = NewControl(c, WS_BORDER);
    RECT window{};
    GetWindowRect(control, &window);
    const int width = window.right - window.left, height = window.bottom - window.top;
    HDC own = GetWindowDC(control);
    const std::vector<COLORREF> painted = PixelsOf(own, width, height);
    ReleaseDC(control, own);
    if (painted[0] == CLR_INVALID) GTEST_SKIP() << "window pixels cannot be read";

    // A picture of the window's size, its origin placed at the client area's corner inside the border, as
    // a print of the whole window places it.
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB};
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    POINT client{0, 0};
    ClientToScreen(control, &client);
    ASSERT_GT(client.x, window.left) << c.what << ": a border around the client area";
    SetViewportOrgEx(dc, client.x - window.left, client.y - window.top, nullptr);
    SendMessageW(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    GdiFlush();
    const std::vector<COLORREF> asked = PixelsOf(dc, width, height);
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);

    // The client area: there the paint message drew, and the picture asked for shows it.
    int differing = 0, compared = 0;
    for (int y = client.y - window.top; y < height - (client.y - window.top); ++y) {
      for (int x = client.x - window.left; x < width - (client.x - window.left); ++x) {
        ++compared;
        differing += painted[static_cast<size_t>(y) * width + x] != asked[static_cast<size_t>(y) * width + x];
      }
    }
    EXPECT_GT(compared, 0) << c.what;
    EXPECT_EQ(differing, 0) << c.what << ": " << differing << " of " << compared << " pixels differ";
    DestroyWindow(control);
    testing::Pump();
  }
}

}  // namespace
}  // namespace skin
