// The drawn frame's caption buttons, title and status panes, the tab bar and the banner under Wine paint one
// way: a change of what they show (a glow tick, a press, a new text, a click, a new picture) is drawn into
// the kept picture and asks for a paint of its box, drawing nothing on the screen itself; the paint then
// shows that box as the kept picture holds it, leaves the rest of the window as it was, and the window shows
// its kept picture whole.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <vector>

#include "skin/picture_panel.h"
#include "skin/skin_object.h"
#include "skin/tab_bar.h"
#include "skin_test_support.h"

namespace skin {
namespace {

using testing::NewChild;
using testing::NewTopLevel;
using testing::Surface;

// A window's pixels, row by row, as one picture of its client area.
struct Pixels {
  int width = 0;
  std::vector<Colour> at;
  Colour operator()(int x, int y) const { return at[static_cast<size_t>(y) * width + x]; }
};

int WidthOf(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return client.right;
}

Pixels Shown(HWND window) { return {WidthOf(window), Surface(window).Pixels()}; }

// The picture a widget's host gives when asked into a DC of its client size.
Pixels Printed(HWND host) { return {WidthOf(host), testing::PrintedClient(host)}; }

Pixels Kept(const OffscreenPicture& picture) {
  Pixels p{picture.width, {}};
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) p.at.push_back(testing::PixelOf(picture, x, y));
  return p;
}

bool Inside(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

class SkinWidgetPaintsTest : public testing::SkinnedWindowTest {};

TEST_F(SkinWidgetPaintsTest, AChangeIsDrawnByThePaintItAsksForAsTheKeptPictureHoldsIt) {
  Skin().SetSkin(
      {.bytes = testing::GradientPicture(64, 64, 0x3060A0, 0xA06030), .accent = 0xFF8800, .mode = 3});
  // The frame on a window of its own: its kept picture holds no child's pixels.
  HWND frame = Keep(NewTopLevel(420, 200, WS_MINIMIZEBOX | WS_MAXIMIZEBOX, /*show=*/true));
  AttachOptions options;
  options.captionHeight = 30;
  options.showMainMenu = true;
  options.statusHeight = 25;
  options.statusWidths = std::vector<int>{120, -1};
  Skin().AttachWindow(frame, options);
  Skin().SetStatusPane(frame, 1, L"就绪");
  SkinnedWindow* w = Skin().Find(frame);
  ASSERT_NE(w, nullptr);

  HWND top = Keep(NewTopLevel(400, 160, 0, /*show=*/true));
  HWND barHost = NewChild(top, L"Static", 0, 8, 32, 296, 56);
  HWND bannerHost = NewChild(top, L"Static", 0, 320, 32, 64, 64);
  Skin().AttachWindow(top);
  TabBar bar;
  ASSERT_TRUE(bar.Create(barHost, 65, 50, 0, 0, /*exclusive=*/true));
  for (int i = 0; i < 4; ++i) {
    TabPageOptions page;
    page.selected = i == 0;
    bar.AddPage(testing::SolidPicture(64, 64, 0x0000FF), L"页" + std::to_wstring(i + 1), 0, L"", page);
  }
  PicturePanel banner;
  PanelOptions panel;
  panel.pictureMode = 3;
  ASSERT_TRUE(banner.AttachPanel(bannerHost, testing::SolidPicture(60, 60, 0x00FF00), panel));
  for (HWND window : {frame, top})
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  testing::Pump();

  const RectF& button = w->captionButtons[1].box.rect;
  const int bx = static_cast<int>(button.x + button.width / 2), by = static_cast<int>(button.y + 10);
  const RECT tab3 = bar.GetTabRect(3), tab2 = bar.GetTabRect(2);
  auto framePicture = [&] { return Kept(w->mem); };
  struct Case {
    const char* what;
    HWND window;
    std::function<void()> change;
    std::function<Pixels()> kept;
  };
  const Case cases[] = {
      {"a caption button's glow ticks", frame,
       [&] {
         SendMessageW(frame, WM_MOUSEMOVE, 0, At(bx, by));
         for (int i = 0; i < 4; ++i) SendMessageW(frame, WM_TIMER, reinterpret_cast<WPARAM>(frame), 0);
       },
       framePicture},
      {"a caption button pressed", frame,
       [&] { SendMessageW(frame, WM_LBUTTONDOWN, MK_LBUTTON, At(bx, by)); }, framePicture},
      {"a caption button released off it", frame, [&] { SendMessageW(frame, WM_LBUTTONUP, 0, At(200, 100)); },
       framePicture},
      {"the title", frame, [&] { SetWindowTextW(frame, L"另一个标题"); }, framePicture},
      {"a status pane's text", frame, [&] { Skin().SetStatusPane(frame, 1, L"正在播放"); }, framePicture},
      {"a tab's glow ticks", barHost,
       [&] {
         const LPARAM at = At((tab3.left + tab3.right) / 2, (tab3.top + tab3.bottom) / 2);
         SendMessageW(barHost, WM_MOUSEMOVE, 0, at);
         SendMessageW(barHost, WM_MOUSEHOVER, 0, at);
         for (int i = 0; i < 4; ++i) SendMessageW(barHost, WM_TIMER, reinterpret_cast<WPARAM>(barHost), 0);
       },
       [&] { return Printed(barHost); }},
      {"a tab clicked", barHost,
       [&] {
         const LPARAM at = At((tab2.left + tab2.right) / 2, (tab2.top + tab2.bottom) / 2);
         SendMessageW(barHost, WM_LBUTTONDOWN, MK_LBUTTON, at);
         SendMessageW(barHost, WM_LBUTTONUP, 0, at);
       },
       [&] { return Printed(barHost); }},
      {"the banner's picture", bannerHost,
       [&] { banner.SetPicture(testing::SolidPicture(60, 60, 0xFF00FF)); },
       [&] { return Printed(bannerHost); }},
  };
  for (const Case& c : cases) {
    RedrawWindow(c.window, nullptr, nullptr, RDW_UPDATENOW);
    const Pixels before = Shown(c.window);
    c.change();
    EXPECT_EQ(testing::DifferingPixels(Shown(c.window).at, before.at), 0)
        << c.what << ": drawn on the screen before its paint";
    RECT update{};
    if (!GetUpdateRect(c.window, &update, FALSE)) {
      ADD_FAILURE() << c.what << ": no paint asked for";
      continue;
    }
    RedrawWindow(c.window, nullptr, nullptr, RDW_UPDATENOW);
    const Pixels after = Shown(c.window), kept = c.kept();
    ASSERT_EQ(kept.at.size(), after.at.size()) << c.what;
    // The frame's rounded corners lie outside its window region, where nothing is shown.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    const bool shaped = GetWindowRgn(c.window, region) != ERROR;
    int changed = 0, unlikeKept = 0, outside = 0;
    const int height = after.width ? static_cast<int>(after.at.size()) / after.width : 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < after.width; ++x) {
        changed += after(x, y) != before(x, y);
        if (!shaped || PtInRegion(region, x, y)) unlikeKept += after(x, y) != kept(x, y);
        if (!Inside(update, x, y)) outside += after(x, y) != before(x, y);
      }
    }
    DeleteObject(region);
    EXPECT_GT(changed, 0) << c.what << ": the paint does not show the change";
    EXPECT_EQ(unlikeKept, 0) << c.what << ": the paint is not the kept picture";
    EXPECT_EQ(outside, 0) << c.what << ": the paint changed pixels outside the box it asked for";
  }
  EXPECT_EQ(GetCapture(), nullptr);
  bar.Reset();
  banner.ResetPanel();
}

}  // namespace
}  // namespace skin
