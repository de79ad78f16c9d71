// The drawn frame's costs on the main window (594 x 360, caption 30 with gloss, four caption buttons,
// status strip) with a 973 x 593 JPEG skin picture stretched over it:
//   - a full RenderWindow after a skin change (the background layer drawn again: fill, stretched picture,
//     gloss, border), and RenderWindow over the kept layer (title and caption buttons only);
//   - the paint of an unchanged window (one copy of the off-screen picture);
//   - one hover-glow tick (one caption button drawn from the caption snapshot, and the window's paint that
//     copies its box to the screen);
//   - SetSkin by file path (decode, dominant colour, PNG re-encode) and by picture bytes.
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
#include "skin/skin_object.h"
#include "skin/skin_pictures.h"

namespace {

using bench::Clock;
using bench::Figures;
using bench::Measure;
using bench::Print;

// A 973 x 593 picture with gradients and shapes, so the JPEG is of a realistic size.
skin::gdiplus::Bytes MakeSkinJpeg() {
  Gdiplus::Bitmap bitmap(973, 593, PixelFormat32bppARGB);
  {
    Gdiplus::Graphics g(&bitmap);
    Gdiplus::LinearGradientBrush sky(Gdiplus::Point(0, 0), Gdiplus::Point(973, 593),
                                     Gdiplus::Color(255, 20, 60, 120), Gdiplus::Color(255, 60, 180, 200));
    g.FillRectangle(&sky, 0, 0, 973, 593);
    for (int i = 0; i < 40; ++i) {
      Gdiplus::SolidBrush dot(
          Gdiplus::Color(120, static_cast<BYTE>(i * 6), 200, static_cast<BYTE>(255 - i * 5)));
      g.FillEllipse(&dot, (i * 97) % 973, (i * 53) % 593, 60 + i, 40 + i);
    }
  }
  CLSID jpeg{};
  skin::gdiplus::FindEncoder(L"{B96B3CAE-0728-11D3-9D7B-0000F81EF32E}", &jpeg);
  skin::gdiplus::SaveStream out;
  bitmap.Save(out.Stream(), &jpeg, nullptr);
  return out.Content();
}

LRESULT CALLBACK PlainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace

int wmain() {
  skin::GlobalObjects globals;
  globals.StartUp();
  skin::SkinObject& skin = skin::Skin();

  WNDCLASSEXW wc{sizeof(wc)};
  wc.lpfnWndProc = PlainProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"LanxiFrameBench";
  RegisterClassExW(&wc);
  HWND window = CreateWindowExW(0, wc.lpszClassName, L"澜汐主持音效精简版 v8.2.14",
                                WS_POPUP | WS_CLIPCHILDREN | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 50, 50, 594,
                                360, nullptr, nullptr, wc.hInstance, nullptr);
  ShowWindow(window, SW_SHOWNOACTIVATE);

  const skin::gdiplus::Bytes jpeg = MakeSkinJpeg();
  wchar_t folder[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, folder);
  const std::wstring path = std::wstring(folder) + L"lanxi-frame-bench.jpg";
  HANDLE file =
      CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD written = 0;
  WriteFile(file, jpeg.data(), static_cast<DWORD>(jpeg.size()), &written, nullptr);
  CloseHandle(file);
  std::printf("skin picture: 973 x 593 JPEG, %zu bytes\n", jpeg.size());

  skin.SetControlOptions(true, 0);
  skin::AttachOptions options;
  options.captionHeight = 30;
  options.showMainMenu = true;
  options.captionGloss = true;
  options.statusHeight = 25;
  skin.AttachWindow(window, options);
  const int number = skin.NumberOf(window);
  skin.SetSkin({.path = path, .accent = 0xFF8800, .mode = 3});
  skin.RenderWindow(number, nullptr, true);

  skin::SkinnedWindow* w = skin.Window(number);
  // A skin change or a new size makes the background layer stale: the next render draws it again.
  Print("RenderWindow, layer drawn again (stretched picture)", 100, Measure(100, [&] {
          w->backgroundGeneration = 0;
          skin.RenderWindow(number, nullptr, false);
        }));
  Print("RenderWindow over the kept layer", 300,
        Measure(300, [&] { skin.RenderWindow(number, nullptr, false); }));
  Print("RenderWindow over the kept layer + the paint that copies it to the window", 300, Measure(300, [&] {
          skin.RenderWindow(number, nullptr, true);
          UpdateWindow(window);
        }));
  HDC dc = GetDC(window);
  Print("paint of an unchanged window (PresentWindow)", 1000,
        Measure(1000, [&] { skin.PresentWindow(number, dc); }));
  ReleaseDC(window, dc);
  int alpha = 0;
  Print("one hover-glow tick (one caption button drawn, then the paint it asks for)", 1000,
        Measure(1000, [&] {
          {
            Gdiplus::Graphics g(w->mem.surface.get());
            alpha = (alpha + 30) % 270;
            skin.DrawCaptionButton(number, 2, g, false, false, alpha);
          }
          UpdateWindow(window);
        }));
  Print("SetSkin by path, 973 x 593 JPEG, mode 3 (PNG re-encode)", 20,
        Measure(20, [&] { skin.SetSkin({.path = path, .accent = 0xFF8800, .mode = 3}); }));
  // Where a skin change by path goes.
  Print("  decode the JPEG", 20, Measure(20, [&] { skin::gdiplus::DecodePicture(jpeg); }));
  auto decoded = skin::gdiplus::DecodePicture(jpeg);
  Print("  re-encode as PNG", 20, Measure(20, [&] { skin::gdiplus::EncodePng(*decoded, true); }));
  Print("  dominant colour", 20, Measure(20, [&] { skin::DominantColor(*decoded); }));
  ShowWindow(window, SW_HIDE);
  Print("SetSkin by path with no window shown", 20,
        Measure(20, [&] { skin.SetSkin({.path = path, .accent = 0xFF8800, .mode = 3}); }));
  DestroyWindow(window);
  DeleteFileW(path.c_str());
  return 0;
}
