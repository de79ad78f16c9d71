// The tab bar, the picture panel and the layered picture under Wine: clicks and hover through real window
// messages, pictures checked in the widgets' off-screen pictures, the host's own procedure reached when the
// host is destroyed, the background they keep drawn again with their window, and the layered window's rules.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "skin/controls/properties.h"
#include "skin/layered_picture.h"
#include "skin/picture_panel.h"
#include "skin/skin_object.h"
#include "skin/tab_bar.h"
#include "skin_test_support.h"

namespace skin {
namespace {

using testing::NewChild;
using testing::NewTopLevel;

// A host procedure that counts what reaches it, to see that the widgets pass messages on.
int gHostMessages = 0;
// WM_NCDESTROY is the last message a window gets, so a count of 1 shows that it came through the
// widget, and came through once.
int gHostNcDestroys = 0;
// The procedure the host had before CountingProc. One global is enough because CountingHost fills
// it again for each host, and each host is a Static control.
WNDPROC gStaticProc = nullptr;
// Passes each message on after counting it, so the host goes on behaving as the Static control it
// is.
LRESULT CALLBACK CountingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  ++gHostMessages;
  if (msg == WM_NCDESTROY) ++gHostNcDestroys;
  return CallWindowProcW(gStaticProc, hwnd, msg, wParam, lParam);
}

// A child window whose own procedure counts its messages.
HWND CountingHost(HWND parent, int width, int height) {
  HWND host = NewChild(parent, L"Static", SS_NOTIFY, 8, 32, width, height);
  // Done before a widget attaches to the host, so the widget's own handling comes first and
  // CountingProc counts only what the widget lets through.
  gStaticProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(host, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingProc)));
  // The counters are shared by the tests, so each new host starts them again at zero.
  gHostMessages = gHostNcDestroys = 0;
  return host;
}

// Packs client coordinates as mouse messages carry them, x in the low word and y in the high word:
// At(100, 25) is 25 * 65536 + 100 = 1638500.
LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

// Sent rather than posted, so the bar has handled both messages when this returns and the caller
// can check the result at once. The real cursor is not moved.
void Click(HWND host, int x, int y) {
  SendMessageW(host, WM_LBUTTONDOWN, MK_LBUTTON, At(x, y));
  SendMessageW(host, WM_LBUTTONUP, 0, At(x, y));
}

// The skin is shared by the whole process, so each test starts from its defaults. Widgets are
// locals of the test body and are gone before TearDown destroys the windows handed to Keep.
class SkinWidgetsTest : public ::testing::Test {
 protected:
  void SetUp() override { Skin().SetDefaults(); }
  void TearDown() override {
    for (HWND w : windows_) DestroyWindow(w);
    testing::Pump();
  }
  // Returns the handle it was given, so a creation can be wrapped in place. Only top-level windows
  // need it, since children are destroyed with their parent.
  HWND Keep(HWND w) {
    windows_.push_back(w);
    return w;
  }
  std::vector<HWND> windows_;
};

// The program's bar: four 65 x 50 tabs, the first selected.
void BuildBar(TabBar& bar, HWND host, std::vector<int>* changes) {
  ASSERT_TRUE(bar.Create(host, 65, 50, 0, 0, /*exclusive=*/true));
  for (int i = 0; i < 4; ++i) {
    TabPageOptions options;
    options.selected = i == 0;
    // Pages are numbered from 1 in the handler and in IsPageSelected, so the page added at i = 0
    // is tab 1.
    bar.AddPage(testing::SolidPicture(64, 64, 0x0000FF), L"页" + std::to_wstring(i + 1), 0, L"", options);
  }
  TabTextStyle style;
  style.haloTextColor = 0xFFFFFF;
  style.haloColor = 0xFF8800;
  style.halo = true;
  bar.SetTextStyle(style);
  // Set after the pages are added, so the first tab being selected during the build cannot end up
  // in `changes`.
  bar.SetPageChangedHandler([changes](int tab) { changes->push_back(tab); });
}

TEST_F(SkinWidgetsTest, TabBarClicksThroughTheHostsMessages) {
  HWND top = Keep(NewTopLevel(400, 200, 0, true));
  HWND host = CountingHost(top, 296, 56);
  TabBar bar;
  std::vector<int> changes;
  BuildBar(bar, host, &changes);
  // The cases run in order on one bar, so changesAfter is the whole history so far, not the change
  // of that one click. Tabs start every 70 pixels and are 65 wide: tab 2 covers 70 to 134, which
  // puts 137 in the gap, and tab 4 ends at 274, which puts 290 past it.
  struct Case {
    const char* what;
    int x;
    std::vector<int> changesAfter;
    int selected;
  } cases[] = {
      {"tab 2", 100, {2}, 2},
      {"tab 2 again, already selected", 100, {2}, 2},
      {"the gap after tab 2", 137, {2}, 2},
      {"tab 4", 240, {2, 4}, 4},
      {"past the last tab", 290, {2, 4}, 4},
      {"tab 1", 30, {2, 4, 1}, 1},
  };
  for (const Case& c : cases) {
    Click(host, c.x, 25);
    EXPECT_EQ(changes, c.changesAfter) << c.what;
    // Checks all four tabs, not just the clicked one, because in an exclusive bar the earlier tab
    // must also lose its selection.
    for (int t = 1; t <= 4; ++t) EXPECT_EQ(bar.IsPageSelected(t), t == c.selected) << c.what << " tab " << t;
  }
  EXPECT_GT(gHostMessages, 0) << "the clicks went on to the host's own procedure";
  // Only four pages exist, so 5 is refused. Selecting tab 3 from code is reported to the same
  // handler as a click.
  EXPECT_FALSE(bar.SelectPage(5, true));
  EXPECT_TRUE(bar.SelectPage(3, true));
  EXPECT_EQ(changes.back(), 3);
}

TEST_F(SkinWidgetsTest, TabBarDrawsTheSelectedTabBrighterAndTheHoverGlowFades) {
  HWND top = Keep(NewTopLevel(400, 200, 0, true));
  HWND host = CountingHost(top, 296, 56);
  TabBar bar;
  std::vector<int> changes;
  BuildBar(bar, host, &changes);
  bar.Render(nullptr);
  HDC dc = GetDC(host);
  // The glass band of the selected tab (upper half, away from the picture) against the same place of a
  // plain tab, as the host shows it once the paint the bar asked for has run.
  auto brightness = [&](int x, int y) {
    // GetPixel reads what is on the window now, so a paint still pending has to run first.
    UpdateWindow(host);
    COLORREF c = GetPixel(dc, x, y);
    return GetRValue(c) + GetGValue(c) + GetBValue(c);
  };
  // Both points lie 4 pixels inside their own tab, tab 1 starting at 0 and tab 2 at 70. The values
  // are sums of three channels, from 0 to 765, and the margins below are on that scale.
  const int selected = brightness(4, 3), plain = brightness(70 + 4, 3);
  EXPECT_GT(selected, plain + 30) << "the selected tab has its glass band";
  // Hover over tab 3: the glow timer runs and the tab gets brighter; leaving fades it out and stops it.
  SendMessageW(host, WM_MOUSEMOVE, 0, At(170, 25));
  // Sent by hand, so the test neither waits for the system's hover time nor depends on where the
  // real cursor is.
  SendMessageW(host, WM_MOUSEHOVER, 0, At(170, 25));
  EXPECT_TRUE(bar.GlowTimerRunning());
  // Steps the glow directly instead of waiting for real ticks. The timer's id is the host handle.
  for (int i = 0; i < 8; ++i) SendMessageW(host, WM_TIMER, reinterpret_cast<WPARAM>(host), 0);
  const int glowing = brightness(140 + 4, 3);
  EXPECT_GT(glowing, plain + 30) << "the hovered tab glows";
  SendMessageW(host, WM_MOUSELEAVE, 0, 0);
  // Stops as soon as the timer does; the limit of eight keeps a glow that never fades from hanging
  // the test.
  for (int i = 0; i < 8 && bar.GlowTimerRunning(); ++i) {
    SendMessageW(host, WM_TIMER, reinterpret_cast<WPARAM>(host), 0);
  }
  EXPECT_FALSE(bar.GlowTimerRunning()) << "the timer stops when the fade-out is over";
  EXPECT_LT(brightness(140 + 4, 3), plain + 10) << "the glow is gone";
  ReleaseDC(host, dc);
}

// The tab bar and the banner keep a copy of the window's picture behind them. Once the window is drawn again
// (larger, maximised, in another skin), what they show is what they show when made to draw afresh: no
// rectangle of the old background stays behind the tabs or the banner's rounded corners.
TEST_F(SkinWidgetsTest, TabBarAndBannerShowTheWindowsNewPictureBehindThem) {
  enum class Change { Larger, Maximised, OtherSkin };
  for (const Change change : {Change::Larger, Change::Maximised, Change::OtherSkin}) {
    SCOPED_TRACE(change == Change::Larger      ? "made larger"
                 : change == Change::Maximised ? "maximised"
                                               : "reskinned");
    // Set in each round, so every change starts from the same picture.
    Skin().SetSkin({.bytes = testing::GradientPicture(64, 64, 0x3060A0, 0xA06030), .mode = 3});
    HWND top = Keep(NewTopLevel(400, 240, WS_MINIMIZEBOX | WS_MAXIMIZEBOX, true));
    HWND barHost = NewChild(top, L"Static", 0, 8, 32, 296, 56);
    HWND bannerHost = NewChild(top, L"Static", 0, 8, 100, 296, 64);
    Skin().AttachWindow(top);
    TabBar bar;
    std::vector<int> changes;
    BuildBar(bar, barHost, &changes);
    PicturePanel banner;
    PanelOptions options;
    options.pictureMode = 3;
    ASSERT_TRUE(banner.AttachPanel(bannerHost, testing::SolidPicture(280, 48, 0x00FF00), options));
    // Everything is drawn once before the change so that both widgets hold a copy of the old
    // background. Without that there would be nothing stale to find.
    RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    testing::Pump();
    if (change == Change::Larger) {
      SetWindowPos(top, nullptr, 0, 0, 640, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else if (change == Change::Maximised) {
      // Goes through the window's own procedure as a system command, the way its maximise button
      // does.
      SendMessageW(top, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    } else {
      Skin().SetSkin({.bytes = testing::GradientPicture(64, 64, 0x20C040, 0xC02040), .mode = 3});
    }
    UpdateWindow(top);
    // Without RDW_INVALIDATE this paints only what is already marked as needing it. Invalidating
    // here would redraw the widgets anyway and hide a background they failed to renew.
    RedrawWindow(top, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    testing::Pump();
    // Must be taken before the Invalidate calls below, which make the widgets draw afresh for the
    // comparison.
    const testing::Surface barShown(barHost), bannerShown(bannerHost);
    bar.Invalidate();
    banner.InvalidatePanel();
    UpdateWindow(barHost);
    UpdateWindow(bannerHost);
    const testing::Surface barFresh(barHost), bannerFresh(bannerHost);
    // Counts the positions where the two pictures differ. Both are taken from the same host, so
    // the size of `a` serves for both.
    auto differing = [](const testing::Surface& a, const testing::Surface& b) {
      int count = 0;
      for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) count += a.At(x, y) != b.At(x, y);
      return count;
    };
    EXPECT_EQ(differing(barShown, barFresh), 0) << "pixels of the tab bar";
    EXPECT_EQ(differing(bannerShown, bannerFresh), 0) << "pixels of the banner";
    // The widgets let go of their hosts before the window is destroyed, and the window goes now so
    // that the next round starts without it.
    bar.Reset();
    banner.ResetPanel();
    DestroyWindow(top);
    testing::Pump();
  }
  Skin().SetDefaults();
}

TEST_F(SkinWidgetsTest, DestroyingTheHostReachesItsOwnProcedureAndResetsTheWidgets) {
  HWND top = Keep(NewTopLevel(400, 200, 0, true));
  {
    HWND host = CountingHost(top, 296, 56);
    TabBar bar;
    std::vector<int> changes;
    BuildBar(bar, host, &changes);
    bar.Render(nullptr);
    SendMessageW(host, WM_MOUSEMOVE, 0, At(100, 25));
    SendMessageW(host, WM_MOUSEHOVER, 0, At(100, 25));  // the glow timer runs
    // DestroyWindow sends its messages before it returns, so the checks can follow directly. The
    // bar outlives its host here, with the glow timer still running.
    DestroyWindow(host);
    EXPECT_EQ(gHostNcDestroys, 1) << "the tab bar passed the host's last message on";
    EXPECT_EQ(bar.Host(), nullptr);
    EXPECT_EQ(bar.Rules().Count(), 0);
    bar.Invalidate();  // a bar without host ignores it
  }
  {
    // A new host sets the counters back to zero, so the single WM_NCDESTROY expected below is the
    // panel's alone.
    HWND host = CountingHost(top, 8, 64);
    PicturePanel panel;
    PanelOptions options;
    options.pictureMode = 3;
    ASSERT_TRUE(panel.AttachPanel(host, testing::SolidPicture(280, 48, 0x00FF00), options));
    panel.RenderPanel(nullptr);
    DestroyWindow(host);
    EXPECT_EQ(gHostNcDestroys, 1) << "the panel passed the host's last message on";
    EXPECT_EQ(panel.GetPanelHost(), nullptr);
  }
}

TEST_F(SkinWidgetsTest, PanelStretchesTheBannerOverTheWholeHostWithoutShadow) {
  HWND top = Keep(NewTopLevel(400, 200, 0, true));
  HWND host = NewChild(top, L"Static", 0, 300, 0, 40, 64);
  PicturePanel never;
  never.InvalidatePanel();  // never attached: nothing happens
  EXPECT_EQ(never.GetPanelHost(), nullptr);

  PicturePanel panel;
  PanelOptions options;
  options.pictureMode = 3;
  // The 280 pixels of width are squeezed into 40, so the halves meet at 140 / 7 = 20: red fills
  // columns 0 to 19 and blue 20 to 39.
  ASSERT_TRUE(panel.AttachPanel(host, testing::TwoHalvesPicture(280, 48, 0x0000FF, 0xFF0000), options));
  panel.RenderPanel(nullptr);
  HDC cache = prop::GetHandle<HDC>(host, prop::kProviderDc);
  ASSERT_NE(cache, nullptr) << "the cached picture is offered to the controls as \"Wxk_Cj\"";
  // Rounded corners aside (shape 1 by default), the two halves fill the host edge to edge.
  EXPECT_EQ(GetPixel(cache, 2, 32) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(GetPixel(cache, 37, 32) & 0xFFFFFF, 0xFF0000u);
  // Column 19 is the last of the red half, and row 1 lies almost at the top edge, where a shadow
  // margin would show.
  EXPECT_EQ(GetPixel(cache, 19, 1) & 0xFFFFFF, 0x0000FFu);
  EXPECT_FALSE(panel.NeedsRepaint());
  panel.InvalidatePanel();
  EXPECT_TRUE(panel.NeedsRepaint());
}

TEST_F(SkinWidgetsTest, LayeredPictureBindsOnceAndMovesKeepingWhatIsNotGiven) {
  HWND window = Keep(NewTopLevel(120, 80, 0, true));
  LayeredPicture layered;
  EXPECT_EQ(layered.BindWindow(nullptr), 0);
  // The count belongs to the class and not to this object, so only its growth is checked.
  const int before = LayeredPicture::CaretTimersStarted();
  EXPECT_EQ(layered.BindWindow(window), 1);
  EXPECT_EQ(layered.BindWindow(window), 1);
  EXPECT_EQ(LayeredPicture::CaretTimersStarted(), before + 1) << "binding twice starts one caret timer";
  EXPECT_EQ(GetPropW(window, layered_prop::kTime), reinterpret_cast<HANDLE>(kCaretTimer));
  // Compares the whole extended style, not one bit: binding leaves no other extended style on the
  // window.
  EXPECT_EQ(GetWindowLongPtrW(window, GWL_EXSTYLE), WS_EX_LAYERED);
  EXPECT_EQ(layered.SetLayeredPictureBytes(gdiplus::Bytes{1, 2, 3}), 0);
  EXPECT_EQ(layered.SetLayeredPictureBytes(testing::SolidPicture(60, 40, 0x00FF00)), 1);

  SetWindowPos(window, nullptr, 30, 40, 120, 80, SWP_NOZORDER | SWP_NOACTIVATE);
  auto rect = [&] {
    RECT r{};
    GetWindowRect(window, &r);
    return std::vector<LONG>{r.left, r.top, r.right - r.left, r.bottom - r.top};
  };
  // An empty argument means "keep the current value", so only the size changes from the 30, 40,
  // 120, 80 set above.
  layered.MoveLayeredWindow({}, {}, 150, 90);
  EXPECT_EQ(rect(), (std::vector<LONG>{30, 40, 150, 90})) << "only a size keeps the place";
  layered.MoveLayeredWindow(70, {});
  EXPECT_EQ(rect(), (std::vector<LONG>{70, 40, 150, 90})) << "only x keeps y and the size";
  // `layered` ends with the test body while the window lives on until TearDown, so the window is
  // released here.
  layered.ForgetWindow(window);
}

TEST_F(SkinWidgetsTest, LayeredComposeDrawsMarkedControlsAndAMissingDownPictureFallsBack) {
  HWND window = Keep(NewTopLevel(100, 60, 0, true));
  LayeredPicture layered;
  layered.BindWindow(window);
  layered.SetLayeredPictureBytes(testing::SolidPicture(10, 10, 0x000000));
  HWND button = NewChild(window, L"Button", BS_PUSHBUTTON, 10, 10, 30, 20);
  HWND unmarked = NewChild(window, L"Button", BS_PUSHBUTTON, 60, 10, 30, 20);
  (void)unmarked;
  std::unique_ptr<Gdiplus::Bitmap> normal = gdiplus::DecodePicture(testing::SolidPicture(30, 20, 0x0000FF));
  std::unique_ptr<Gdiplus::Bitmap> over = gdiplus::DecodePicture(testing::SolidPicture(30, 20, 0x00FF00));
  SetPropW(button, layered_prop::kType, reinterpret_cast<HANDLE>(3));
  SetPropW(button, layered_prop::kBackType, reinterpret_cast<HANDLE>(1));
  // The property holds a bare pointer and the unique_ptr stays the owner, so the bitmap must live
  // as long as Compose may draw this button.
  SetPropW(button, layered_prop::kNormalImage, normal.get());
  SetPropW(button, layered_prop::kOverImage, over.get());
  // Composes again at each call, so a property changed in between shows. The mask drops alpha, and
  // GDI+ keeps red in the high byte, so the 0x0000FF given to SolidPicture reads back as 0xFF0000.
  auto colourAt = [&](int x, int y) {
    std::unique_ptr<Gdiplus::Bitmap> face = LayeredPicture::Compose(window);
    Gdiplus::Color c;
    face->GetPixel(x, y, &c);
    return c.GetValue() & 0xFFFFFF;
  };
  EXPECT_EQ(colourAt(20, 20), 0xFF0000u) << "normal picture (red, as ARGB)";
  EXPECT_EQ(colourAt(70, 20), 0x000000u) << "an unmarked control is not drawn";
  // The state is read from a property as well: without it the normal picture is drawn, 1 picks the
  // hover picture and 2 the down picture, which this button was never given.
  SetPropW(button, layered_prop::kDrawState, reinterpret_cast<HANDLE>(1));
  EXPECT_EQ(colourAt(20, 20), 0x00FF00u) << "hover picture";
  SetPropW(button, layered_prop::kDrawState, reinterpret_cast<HANDLE>(2));
  EXPECT_EQ(colourAt(20, 20), 0xFF0000u) << "no down picture: the normal one";
  DestroyWindow(button);
  layered.ForgetWindow(window);
}

}  // namespace
}  // namespace skin
