#include "app/main_window/splash_window.h"

#include <objidl.h>
#include <shlwapi.h>
// GDI+ needs min/max, which NOMINMAX hides.
#include <algorithm>
namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus
#include <gdiplus.h>

#include <array>
#include <atomic>
#include <memory>
#include <thread>

#include "app/main_window/main_window.h"
#include "app/soundpad/audio_startup.h"
#include "platform/form.h"
#include "resources/art_ids.h"
#include "skin/layered_picture.h"

namespace main_window {
namespace {

constexpr int kWidth = 601;
constexpr int kHeight = 356;
constexpr UINT kTickMs = 100;
// How many frames the decoder may run ahead of the animation: enough that a frame is always ready in time,
// few enough that the decoded frames never take much memory.
constexpr int kFramesAhead = 2;

struct Splash {
  form::Form window{[] {
    form::FormSpec layout;
    layout.width = kWidth;
    layout.height = kHeight;
    layout.x = (GetSystemMetrics(SM_CXSCREEN) - kWidth) / 2;
    layout.y = (GetSystemMetrics(SM_CYSCREEN) - kHeight) / 2;
    layout.toolWindow = true;
    return layout;
  }()};
  std::atomic<int> tick{0};
  UINT_PTR timer = 0;
  // Decoding a frame takes a good part of a tick, so a worker decodes them all, in order, while the animation
  // runs; `decoded` counts the frames ready in `frames` (frame k at index k - 1). The worker writes only
  // slots past `decoded` and the GUI thread touches only slots before it.
  std::array<std::shared_ptr<Gdiplus::Bitmap>, art::kSplashFrameCount> frames;
  std::atomic<int> decoded{0};
  std::atomic<bool> stopDecoding{false};
  HANDLE tickEvent = nullptr;  // set at every tick, to let the decoder go on
  std::thread decoder;
  int shown = 0;  // the last frame handed to the layered picture
  bool mainWindowUp = false;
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
  if (bitmap && bitmap->GetLastStatus() != Gdiplus::Ok) bitmap.reset();
  return bitmap;
}

// Frame `id` fully decoded into memory: GDI+ may otherwise defer the decoding to the first draw, which
// would bring it back onto the GUI thread.
std::unique_ptr<Gdiplus::Bitmap> DecodeFrame(int id) {
  std::unique_ptr<Gdiplus::Bitmap> png = LoadPng(id);
  if (!png) return nullptr;
  auto frame = std::make_unique<Gdiplus::Bitmap>(art::kSplashFrameWidth, art::kSplashFrameHeight,
                                                 PixelFormat32bppARGB);
  if (frame->GetLastStatus() != Gdiplus::Ok) return nullptr;
  Gdiplus::Graphics graphics(frame.get());
  graphics.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
  graphics.DrawImage(png.get(), 0, 0, art::kSplashFrameWidth, art::kSplashFrameHeight);
  return frame;
}

void ShowCurrentFrame();

void DecodeAllFrames() {
  Splash& splash = TheSplash();
  for (int k = 1; k <= art::kSplashFrameCount; ++k) {
    while (!splash.stopDecoding.load() && splash.tick.load() < k - kFramesAhead) {
      WaitForSingleObject(splash.tickEvent, INFINITE);
    }
    if (splash.stopDecoding.load()) return;
    splash.frames[k - 1] = DecodeFrame(art::SplashFrameId(k));
    splash.decoded.store(k);
    // A tick that came before its frame was ready showed nothing new; the GUI thread shows it now.
    if (splash.tick.load() == k) splash.window.Post(ShowCurrentFrame);
  }
}

// Hands the frame of the current tick to the layered picture, once it is decoded.
void ShowCurrentFrame() {
  Splash& splash = TheSplash();
  const int frame = splash.tick.load();
  if (frame < 1 || frame > splash.decoded.load() || frame == splash.shown) return;
  if (std::shared_ptr<Gdiplus::Bitmap> bitmap = splash.frames[frame - 1]) {
    skin::TheLayeredPicture().SetLayeredPicture(bitmap);
    splash.shown = frame;
  }
}

// Waits while the window keeps handling its messages.
void PumpFor(DWORD ms) {
  DWORD end = GetTickCount() + ms;
  for (DWORD now = GetTickCount(); static_cast<LONG>(end - now) > 0; now = GetTickCount()) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, end - now, QS_ALLINPUT);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
}

// Frames already shown are not needed again (the layered picture keeps the one on the screen).
void FreeFramesBefore(int frame) {
  Splash& splash = TheSplash();
  int last = std::min(frame - 1, splash.decoded.load());
  for (int k = 1; k <= last; ++k) splash.frames[k - 1].reset();
}

// Ends the decoder and lets go of every frame. Runs before the main window's life begins, and again when
// the window is destroyed for any reason, so no thread is left running and no GDI+ object is left when
// GDI+ shuts down.
void StopDecoder() {
  Splash& splash = TheSplash();
  splash.stopDecoding = true;
  if (splash.tickEvent) SetEvent(splash.tickEvent);
  if (splash.decoder.joinable()) splash.decoder.join();
  for (auto& frame : splash.frames) frame.reset();
  if (splash.tickEvent) {
    CloseHandle(splash.tickEvent);
    splash.tickEvent = nullptr;
  }
}

void OnTick() {
  Splash& splash = TheSplash();
  ++splash.tick;
  ShowCurrentFrame();
  FreeFramesBefore(splash.tick.load());
  SetEvent(splash.tickEvent);
  if (splash.tick.load() < art::kSplashFrameCount) return;
  splash.window.StopTimer(splash.timer);
  PumpFor(kTickMs);
  splash.window.Hide();
  StopDecoder();
  skin::TheLayeredPicture().ForgetWindow(splash.window.Hwnd());
  splash.mainWindowUp = true;
  LoadMainWindow();
  splash.window.Destroy();
}

}  // namespace

bool LoadSplashWindow() {
  Splash& splash = TheSplash();
  splash.window.onCreated = [] {
    Splash& self = TheSplash();
    skin::LayeredPicture& layered = skin::TheLayeredPicture();
    layered.BindWindow(self.window.Hwnd());
    // The frames keep their own size, centred where the window was laid out.
    layered.MoveLayeredWindow((GetSystemMetrics(SM_CXSCREEN) - art::kSplashFrameWidth) / 2,
                              (GetSystemMetrics(SM_CYSCREEN) - art::kSplashFrameHeight) / 2,
                              art::kSplashFrameWidth, art::kSplashFrameHeight, /*noActivate=*/true);
  };
  // Closing the opening window (Alt+F4, a close from outside) would end the message loop with the decoder
  // still running and no main window to come; it is refused until the animation has loaded the main window.
  splash.window.onCloseRequest = [] { return TheSplash().mainWindowUp; };
  splash.window.onDestroyed = [] {
    StopDecoder();
    skin::TheLayeredPicture().ForgetWindow(TheSplash().window.Hwnd());
  };
  if (!splash.window.Load(/*hidden=*/false)) return false;
  soundpad::ListOutputDevicesAhead();
  splash.tickEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  if (splash.tickEvent) splash.decoder = std::thread(DecodeAllFrames);
  splash.timer = splash.window.StartTimer(kTickMs, OnTick);
  return true;
}

}  // namespace main_window
