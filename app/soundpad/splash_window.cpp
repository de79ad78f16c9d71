/*
 * Shows a captionless window that steps through PNG frames from the program's resources, then
 * hands over to the main window. LoadSplashWindow sets the paint handler, shows the window and
 * starts a timer; each OnTick raises the shared tick, which the paint handler uses as the frame
 * number. After the last frame the splash is hidden, the main window loaded and the splash
 * destroyed.
 */
#include "app/soundpad/splash_window.h"

#include <objidl.h>
#include <shlwapi.h>
// GDI+ needs min/max, which NOMINMAX hides.
#include <algorithm>
namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus
#include <gdiplus.h>

#include <memory>

#include "app/soundpad/main_window.h"
#include "platform/form.h"
#include "resources/art_ids.h"

namespace soundpad {
namespace {

constexpr int kWidth = 601;
constexpr int kHeight = 356;
constexpr UINT kTickMs = 100;

struct Splash {
  form::Form window{[] {
    form::FormSpec spec;
    spec.width = kWidth;
    spec.height = kHeight;
    // Centred on the primary screen: 1920 x 1080 gives x = 659 and y = 362.
    spec.x = (GetSystemMetrics(SM_CXSCREEN) - kWidth) / 2;
    spec.y = (GetSystemMetrics(SM_CYSCREEN) - kHeight) / 2;
    spec.captionHeight = 0;
    spec.closeBox = false;
    spec.toolWindow = true;
    return spec;
  }()};
  // 0 until the first timer tick; PaintFrame then draws the background alone.
  int tick = 0;
  UINT_PTR timer = 0;
};

Splash& TheSplash() {
  static Splash splash;
  return splash;
}

std::unique_ptr<Gdiplus::Bitmap> LoadPng(int id) {
  HMODULE module = GetModuleHandleW(nullptr);
  HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(10) /* RT_RCDATA */);
  if (!resource) return nullptr;
  HGLOBAL loaded = LoadResource(module, resource);
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes) return nullptr;
  IStream* stream = SHCreateMemStream(static_cast<const BYTE*>(bytes), SizeofResource(module, resource));
  if (!stream) return nullptr;
  std::unique_ptr<Gdiplus::Bitmap> bitmap(Gdiplus::Bitmap::FromStream(stream));
  stream->Release();
  // FromStream can return an object even for data it could not decode, so the status decides.
  if (bitmap && bitmap->GetLastStatus() != Gdiplus::Ok) bitmap.reset();
  return bitmap;
}

// Frame k centred on a plain background.
void PaintFrame(HWND hwnd, int frame) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT rc{};
  GetClientRect(hwnd, &rc);
  FillRect(dc, &rc, GetSysColorBrush(COLOR_WINDOW));
  if (frame >= 1) {
    if (auto bitmap = LoadPng(art::SplashFrameId(frame))) {
      // Scoped to this block so that it is gone before EndPaint gives the device context back.
      Gdiplus::Graphics graphics(dc);
      int x = (rc.right - art::kSplashFrameWidth) / 2;
      int y = (rc.bottom - art::kSplashFrameHeight) / 2;
      graphics.DrawImage(bitmap.get(), x, y, art::kSplashFrameWidth, art::kSplashFrameHeight);
    }
  }
  EndPaint(hwnd, &ps);
}

// Waits while the window keeps handling its messages.
void PumpFor(DWORD ms) {
  DWORD end = GetTickCount() + ms;
  // The signed difference stays right when the tick count wraps: with end = 0x10 and now =
  // 0xFFFFFFF0, 32 ms are left.
  for (DWORD now = GetTickCount(); static_cast<LONG>(end - now) > 0; now = GetTickCount()) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, end - now, QS_ALLINPUT);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
}

void OnTick() {
  Splash& splash = TheSplash();
  ++splash.tick;
  // No erase is asked for, as PaintFrame fills the background itself; UpdateWindow then paints the
  // frame at once.
  InvalidateRect(splash.window.Hwnd(), nullptr, FALSE);
  UpdateWindow(splash.window.Hwnd());
  if (splash.tick < art::kSplashFrameCount) return;
  // Stopped before PumpFor, which dispatches messages and could otherwise run OnTick again from
  // inside this call. The wait gives the last frame its time on screen.
  splash.window.StopTimer(splash.timer);
  PumpFor(kTickMs);
  splash.window.Hide();
  LoadMainWindow();
  splash.window.Destroy();
}

}  // namespace

bool LoadSplashWindow() {
  Splash& splash = TheSplash();
  // Set before Load, so that the first paint already goes through PaintFrame.
  splash.window.OnMessage(WM_PAINT, [](WPARAM, LPARAM) -> LRESULT {
    PaintFrame(TheSplash().window.Hwnd(), TheSplash().tick);
    return 0;
  });
  if (!splash.window.Load(/*hidden=*/false)) return false;
  splash.timer = splash.window.StartTimer(kTickMs, OnTick);
  return true;
}

}  // namespace soundpad
