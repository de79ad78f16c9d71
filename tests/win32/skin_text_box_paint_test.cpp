// How skinned edit boxes, list controls and combo boxes reach the screen under Wine: a focus or hover change
// draws nothing by itself and shows at the control's next paint, from the record's state, which a later
// repaint keeps; and a picture of the control asked into a DC (WM_PRINTCLIENT, the frame ring with
// PRF_NONCLIENT) is what its paint put on the window's own surface, pixel for pixel.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "skin/controls/attach.h"
#include "skin/controls/text_box_painters.h"
#include "skin/skin_object.h"
#include "skin_test_support.h"

namespace skin {
namespace {

using testing::NewChild;
using testing::NewTopLevel;

constexpr Colour kAccent = 0x00FF00;  // green: clearly the accent over the white frames
constexpr Colour kMark = 0x0000FF;    // red: what no look of these controls has

// What the control's window DC holds over its whole window rectangle now (what it painted last).
class WindowSurface {
 public:
  explicit WindowSurface(HWND control, HDC from = nullptr) {
    RECT rect{};
    GetWindowRect(control, &rect);
    width_ = rect.right - rect.left;
    height_ = rect.bottom - rect.top;
    HDC source = from ? from : GetWindowDC(control);
    pixels_.resize(static_cast<size_t>(width_) * height_);
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) pixels_[static_cast<size_t>(y) * width_ + x] = GetPixel(source, x, y);
    if (!from) ReleaseDC(control, source);
  }
  int Width() const { return width_; }
  int Height() const { return height_; }
  COLORREF At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }

 private:
  int width_ = 0, height_ = 0;
  std::vector<COLORREF> pixels_;
};

COLORREF WindowPixel(HWND control, int x, int y) {
  HDC dc = GetWindowDC(control);
  const COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(control, dc);
  return c;
}

void MarkWindowPixel(HWND control, int x, int y) {
  HDC dc = GetWindowDC(control);
  SetPixel(dc, x, y, kMark);
  ReleaseDC(control, dc);
  GdiFlush();
}

// Only the paint messages waiting: a mouse-leave that the hover tracking posts (the real mouse is elsewhere)
// stays in the queue.
void PumpPaints() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessageW(&msg);
}

bool AccentShows(COLORREF c) { return GreenOf(c) > 200 && RedOf(c) < 120; }

class SkinTextBoxPaintTest : public testing::SkinnedWindowTest {
 protected:
  void SetUp() override {
    SkinnedWindowTest::SetUp();
    Skin().SetControlOptions(true);  // skinned, not transparent: the frames are opaque white
    Skin().SetSkin({.background = 0x808080});
    Skin().State().accentColor = kAccent;
    window_ = Keep(NewTopLevel(320, 200, 0, /*show=*/true));
  }
  // Attaches the window, or the children made since it was attached.
  void Attach() { testing::AttachAndPaintAll(window_); }
  HWND window_ = nullptr;
};

struct Control {
  const char* what;
  const wchar_t* className;
  DWORD style, exStyle;
  int height;
};

// A sunken edit as the form layer makes them, a bordered list box, a drop-down list combo box.
const Control kControls[] = {
    {"edit", L"Edit", ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 24},
    {"list box", L"ListBox", WS_BORDER | LBS_NOTIFY, 0, 60},
    {"combo box", L"ComboBox", CBS_DROPDOWNLIST, 0, 120},
};

HWND NewControl(HWND parent, const Control& c) {
  HWND control = CreateWindowExW(c.exStyle, c.className, L"", WS_CHILD | WS_VISIBLE | c.style, 20, 40, 160,
                                 c.height, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  return control;
}

TEST_F(SkinTextBoxPaintTest, FocusAndHoverShowAtTheNextPaintOnlyAndStayThroughARepaint) {
  struct Change {
    const char* what;
    UINT msg;
  };
  const Change changes[] = {{"hover", WM_MOUSEMOVE}, {"focus", WM_SETFOCUS}};
  for (const Control& c : kControls) {
    for (const Change& change : changes) {
      const std::string what = std::string(c.what) + ", " + change.what;
      HWND control = NewControl(window_, c);
      Attach();
      RECT rect{};
      GetWindowRect(control, &rect);
      // The left edge: every hover and focus border covers it.
      const int y = (rect.bottom - rect.top) / 2, x = 0;
      ASSERT_FALSE(AccentShows(WindowPixel(control, x, y))) << what << ": drawn in the resting look first";
      MarkWindowPixel(control, x, y);
      if (WindowPixel(control, x, y) != kMark) GTEST_SKIP() << "window pixels cannot be read";

      SendMessageW(control, change.msg, 0, MAKELPARAM(5, 5));
      EXPECT_EQ(WindowPixel(control, x, y), kMark) << what << ": drawn at once, outside a paint";
      // The paint that the change asked for, as the message loop hands it over.
      PumpPaints();
      EXPECT_TRUE(AccentShows(WindowPixel(control, x, y))) << what << ": not shown by the next paint";
      // A whole repaint (after a skin change, say) draws the same state again.
      RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
      EXPECT_TRUE(AccentShows(WindowPixel(control, x, y))) << what << ": lost by a repaint";
      DestroyWindow(control);
      testing::Pump();
    }
  }
}

// A skin change asks the controls to paint their client areas only; the frame ring, which shows the
// background through the veil of transparent controls, is drawn again with them.
TEST_F(SkinTextBoxPaintTest, AFrameRingShowsTheNewSkinAfterItsControlRepaints) {
  Skin().SetControlOptions(true, 100);
  for (const Control& c : {kControls[0], kControls[1]}) {
    HWND control = NewControl(window_, c);
    Attach();
    RECT rect{};
    GetWindowRect(control, &rect);
    const int y = (rect.bottom - rect.top) / 2;
    // The border line, drawn over the veil over the background.
    const COLORREF before = WindowPixel(control, 0, y);
    if (before == CLR_INVALID) GTEST_SKIP() << "window pixels cannot be read";
    Skin().SetSkin({.background = 0x0000C0});
    PumpPaints();
    const COLORREF after = WindowPixel(control, 0, y);
    EXPECT_GT(static_cast<int>(RedOf(after)), static_cast<int>(RedOf(before)) + 15)
        << c.what << ": the ring keeps the old background (" << std::hex << before << " then " << after
        << ")";
    Skin().SetSkin({.background = 0x808080});
    DestroyWindow(control);
    testing::Pump();
  }
}

TEST_F(SkinTextBoxPaintTest, APictureAskedIntoADcIsWhatThePaintDrew) {
  for (const Control& c : kControls) {
    HWND control = NewControl(window_, c);
    Attach();
    const WindowSurface painted(control);
    if (painted.At(0, 0) == CLR_INVALID) GTEST_SKIP() << "window pixels cannot be read";
    // A 32-bit picture of the window's size, its origin placed where the window's top-left corner is, as a
    // print of the whole window places it.
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), painted.Width(), -painted.Height(), 1, 32, BI_RGB};
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    RECT window{};
    GetWindowRect(control, &window);
    POINT client{0, 0};
    ClientToScreen(control, &client);
    SetViewportOrgEx(dc, client.x - window.left, client.y - window.top, nullptr);
    SendMessageW(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_NONCLIENT);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    GdiFlush();
    const WindowSurface asked(control, dc);
    // The engine's part: the frame ring of an edit or a list (inside it the control draws its own
    // content), all of a combo box.
    const RECT framed = c.className == std::wstring(L"ComboBox") ? RECT{} : controls::FramedArea(control);
    int differing = 0, compared = 0;
    for (int y = 0; y < painted.Height(); ++y) {
      for (int x = 0; x < painted.Width(); ++x) {
        if (PtInRect(&framed, POINT{x, y})) continue;
        ++compared;
        differing += painted.At(x, y) != asked.At(x, y);
      }
    }
    EXPECT_GT(compared, 0) << c.what;
    EXPECT_EQ(differing, 0) << c.what << ": " << differing << " of " << compared << " pixels differ";
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
    DestroyWindow(control);
    testing::Pump();
  }
}

}  // namespace
}  // namespace skin
