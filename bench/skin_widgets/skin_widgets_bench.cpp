// The costs of the skin's widgets as the program uses them:
//   - a skin change from the menu with each of the five built-in pictures, until the last skinned window is
//     repainted: SetSkin, the banner's and the tab bar's invalidation, and the paint of three shown skinned
//     windows (the main window with the tab bar and the banner, and two more);
//     The first change to each style is shown apart: its picture decoded at the change, and decoded ahead (as
//     while the skin menu is open);
//   - a tab click (press and release on the host) until the chosen page is shown and painted, and the bar's
//     paint of the tabs drawn again;
//   - one frame of the opening animation: decode the PNG, compose, layered update, against its 100 ms tick,
//     and compose + update alone (the program decodes on a worker ahead of the animation).
// Prints p50 and p99 in milliseconds; it is a benchmark, not a test.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_timing.h"
#include "skin/gdiplus/picture.h"
#include "skin/layered_picture.h"
#include "skin/picture_panel.h"
#include "skin/skin_object.h"
#include "skin/tab_bar.h"

namespace {

using bench::Clock;
using bench::Figures;
using bench::Measure;
using bench::Print;

std::wstring Source(const char* relative) {
  std::string path = std::string(LANXI_SOURCE_DIR) + "/" + relative;
  std::replace(path.begin(), path.end(), '/', '\\');
  return std::wstring(path.begin(), path.end());
}

LRESULT CALLBACK PlainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

HWND NewWindow(const wchar_t* cls, HWND parent, DWORD style, int x, int y, int w, int h) {
  return CreateWindowExW(0, cls, L"", style | (parent ? WS_CHILD | WS_VISIBLE : WS_POPUP), x, y, w, h, parent,
                         nullptr, GetModuleHandleW(nullptr), nullptr);
}

void PumpPaints() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

}  // namespace

int wmain() {
  skin::GlobalObjects globals;
  globals.StartUp();
  skin::SkinObject& skin = skin::Skin();
  WNDCLASSEXW wc{sizeof(wc)};
  wc.lpfnWndProc = PlainProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"LanxiWidgetsBench";
  RegisterClassExW(&wc);

  // Three shown skinned windows; the first is laid out like the main window.
  std::vector<HWND> windows;
  for (int i = 0; i < 3; ++i) {
    HWND w = NewWindow(wc.lpszClassName, nullptr, WS_CLIPCHILDREN, 50 + 30 * i, 50 + 30 * i, i ? 266 : 594,
                       i ? 136 : 360);
    ShowWindow(w, SW_SHOWNOACTIVATE);
    windows.push_back(w);
  }
  HWND main = windows[0];
  HWND tabHost = NewWindow(L"Static", main, 0, 8, 32, 296, 56);
  HWND banner = NewWindow(L"Static", main, 0, 584, 0, 8, 64);
  std::vector<HWND> pages;
  for (int i = 0; i < 4; ++i) {
    HWND page = NewWindow(L"Static", main, SS_GRAYRECT, 8, 88, 576, 224);
    if (i) ShowWindow(page, SW_HIDE);
    pages.push_back(page);
  }
  skin.SetControlOptions(true, 0);
  for (HWND w : windows) {
    skin::AttachOptions options;
    options.captionHeight = 30;
    options.captionGloss = true;
    skin.AttachWindow(w, options);
  }
  skin::TabBar& bar = skin::TheTabBar();
  bar.Create(tabHost, 65, 50, 0, 0, true);
  const char* tabPictures[] = {"resources/art/tabs/common.png", "resources/art/tabs/host.png",
                               "resources/art/tabs/custom.png", "resources/art/tabs/songkey.png"};
  for (int i = 0; i < 4; ++i) {
    skin::TabPageOptions options;
    options.selected = i == 0;
    bar.AddPage(skin::gdiplus::ReadFileBytes(Source(tabPictures[i])), L"常用音效", 0, L"", options);
  }
  skin::TabTextStyle style;
  style.haloTextColor = 0xFFFFFF;
  style.haloColor = 0xFF8800;
  style.halo = true;
  bar.SetTextStyle(style);
  int shownPage = 0;
  bar.SetPageChangedHandler([&](int tab) {
    ShowWindow(pages[shownPage], SW_HIDE);
    shownPage = tab - 1;
    ShowWindow(pages[shownPage], SW_SHOW);
    UpdateWindow(main);
    UpdateWindow(pages[shownPage]);
  });
  skin::PanelOptions panelOptions;
  panelOptions.pictureMode = 3;
  skin::ThePicturePanel().AttachPanel(
      banner, skin::gdiplus::ReadFileBytes(Source("resources/art/banner.png")), panelOptions);
  PumpPaints();

  struct Style {
    const char* name;
    const char* file;
  } styles[] = {{"默认风格 550 x 380 JPEG", "resources/art/skins/default.jpg"},
                {"淡雅风格 973 x 593 JPEG", "resources/art/skins/elegant.jpg"},
                {"蓝色风格 742 x 541 PNG RGBA", "resources/art/skins/blue.png"},
                {"绿色风格 953 x 700 JPEG", "resources/art/skins/green.jpg"},
                {"紫色风格 220 x 220 JPEG", "resources/art/skins/purple.jpg"}};
  auto change = [&](const skin::gdiplus::Bytes& bytes) {
    skin.SetSkin({.bytes = bytes, .accent = 0xFF8800, .mode = 3});
    skin::ThePicturePanel().InvalidatePanel();
    bar.Invalidate();
    for (HWND w : windows) RedrawWindow(w, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  };
  for (const Style& s : styles) {
    const skin::gdiplus::Bytes bytes = skin::gdiplus::ReadFileBytes(Source(s.file));
    // The first change to the style: its picture decoded at the change (bytes the skin has not seen: the
    // same picture with a byte after its end, which decoders pass over), then decoded ahead while the menu
    // was open.
    skin::gdiplus::Bytes unseen = bytes;
    unseen.push_back(0);
    Print(std::string("first change, picture decoded at the change: ") + s.name, 1,
          Measure(1, [&] { change(unseen); }));
    skin.DecodeAhead({bytes});
    skin.FinishDecodingAhead();
    Print(std::string("first change, picture decoded ahead: ") + s.name, 1,
          Measure(1, [&] { change(bytes); }));
    Print(std::string("skin change to the last window repainted: ") + s.name, 10, Measure(10, [&] {
            skin.SetSkin({.bytes = bytes, .accent = 0xFF8800, .mode = 3});
            skin::ThePicturePanel().InvalidatePanel();
            bar.Invalidate();
            for (HWND w : windows) RedrawWindow(w, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
          }));
  }

  int next = 1;
  Print("tab click to page shown and painted", 200, Measure(200, [&] {
          next = next % 4 + 1;
          RECT r = bar.GetTabRect(next);
          const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
          SendMessageW(tabHost, WM_LBUTTONDOWN, MK_LBUTTON, at);
          SendMessageW(tabHost, WM_LBUTTONUP, 0, at);
          UpdateWindow(tabHost);  // the two tabs drawn again reach the screen at the bar's paint
        }));

  // The opening animation's window and frames.
  HWND splash = NewWindow(wc.lpszClassName, nullptr, 0, 300, 200, 324, 386);
  ShowWindow(splash, SW_SHOWNOACTIVATE);
  skin::LayeredPicture& layered = skin::TheLayeredPicture();
  layered.BindWindow(splash);
  std::vector<skin::gdiplus::Bytes> frames;
  for (int k = 1; k <= 27; ++k) {
    char name[64];
    std::snprintf(name, sizeof(name), "resources/art/splash/%02d.png", k);
    frames.push_back(skin::gdiplus::ReadFileBytes(Source(name)));
  }
  int frame = 0;
  Print("opening frame: decode + compose + layered update (tick 100 ms)", 54,
        Measure(54, [&] { layered.SetLayeredPictureBytes(frames[static_cast<size_t>(frame++ % 27)]); }));
  std::vector<std::shared_ptr<Gdiplus::Bitmap>> decoded;
  for (const auto& bytes : frames) decoded.push_back(skin::gdiplus::DecodePicture(bytes));
  Print("opening frame: compose + layered update of a decoded frame", 54,
        Measure(54, [&] { layered.SetLayeredPicture(decoded[static_cast<size_t>(frame++ % 27)]); }));
  Print("opening frame: decode alone (on the worker in the program)", 54,
        Measure(54, [&] { skin::gdiplus::DecodePicture(frames[static_cast<size_t>(frame++ % 27)]); }));
  decoded.clear();
  layered.ForgetWindow(splash);
  DestroyWindow(splash);
  for (HWND w : windows) DestroyWindow(w);
  return 0;
}
