// The skinned controls' costs on a window laid out like the main window (594 x 360, a tab control holding
// sixty 96 x 32 sound buttons as a container, a bordered list box with a scroll bar), over a stretched skin
// picture:
//   - the paint of one sound button, cold (its painter for its parent's draw-item message) and hot (the
//     hover repaint, through the button's paint message);
//   - the canvas behind one sound button, its background found by walking up from the button and kept from
//     its attach;
//   - all sixty sound buttons painted again after a skin change (and, apart, through their paint messages);
//   - the frame of the song list;
//   - the window's own messages handled per second while the mouse sweeps across the sixty buttons (each move
//     onto the next button repaints the one left and the one entered).
// Prints p50 and p99 in milliseconds, and a rate; it is a benchmark, not a test.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_timing.h"
#include "skin/controls/button_painters.h"
#include "skin/controls/canvas.h"
#include "skin/controls/paint_dc.h"
#include "skin/controls/text_box_painters.h"
#include "skin/gdiplus/picture.h"
#include "skin/skin_object.h"

namespace {

using bench::Clock;
using bench::Figures;
using bench::Measure;
using bench::Print;

skin::gdiplus::Bytes MakeSkinPicture() {
  Gdiplus::Bitmap bitmap(742, 541, PixelFormat32bppARGB);
  {
    Gdiplus::Graphics g(&bitmap);
    Gdiplus::LinearGradientBrush sky(Gdiplus::Point(0, 0), Gdiplus::Point(742, 541),
                                     Gdiplus::Color(255, 111, 169, 214), Gdiplus::Color(255, 214, 236, 250));
    g.FillRectangle(&sky, 0, 0, 742, 541);
  }
  return skin::gdiplus::EncodePng(bitmap, true);
}

constexpr UINT kTick = WM_APP + 7;
long gTicks = 0;

LRESULT CALLBACK PlainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == kTick) {
    ++gTicks;
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// Controls on tab pages report to the window, as the form layer arranges it.
LRESULT CALLBACK ForwardToWindow(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  if (msg == WM_DRAWITEM || msg == WM_COMMAND || msg == WM_CTLCOLORBTN)
    return SendMessageW(GetParent(hwnd), msg, wParam, lParam);
  return DefSubclassProc(hwnd, msg, wParam, lParam);
}

void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

}  // namespace

int wmain() {
  skin::GlobalObjects globals;
  globals.StartUp();
  skin::SkinObject& skin = skin::Skin();

  WNDCLASSEXW wc{sizeof(wc)};
  wc.lpfnWndProc = PlainProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"LanxiControlsBench";
  RegisterClassExW(&wc);
  HWND window =
      CreateWindowExW(0, wc.lpszClassName, L"澜汐主持音效精简版 v8.2.14", WS_POPUP | WS_CLIPCHILDREN, 50, 50,
                      594, 360, nullptr, nullptr, wc.hInstance, nullptr);
  HWND tab = CreateWindowExW(0, WC_TABCONTROLW, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 8, 88, 576, 224,
                             window, nullptr, wc.hInstance, nullptr);
  SetWindowSubclass(tab, &ForwardToWindow, 1, 0);
  std::vector<HWND> buttons;
  for (int slot = 0; slot < 60; ++slot) {
    const int row = (slot % 20) / 5, column = slot % 5;
    buttons.push_back(CreateWindowExW(
        0, L"Button", (L"音效" + std::to_wstring(slot + 1)).c_str(), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
        16 + 112 * column + (slot / 20) * 2, 24 + 48 * row, 96, 32, tab, nullptr, wc.hInstance, nullptr));
  }
  HWND list = CreateWindowExW(0, L"ListBox", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY,
                              300, 10, 200, 70, window, nullptr, wc.hInstance, nullptr);
  for (int i = 0; i < 200; ++i)
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"青花瓷   C  大调"));
  ShowWindow(window, SW_SHOWNOACTIVATE);

  const skin::gdiplus::Bytes picture = MakeSkinPicture();
  skin.SetSkin({.bytes = picture, .accent = 0xFF8800, .mode = 3});
  skin.SetControlOptions(true, 0);
  skin::AttachOptions options;
  options.captionHeight = 30;
  options.showMainMenu = true;
  options.captionGloss = true;
  options.statusHeight = 25;
  skin.AttachWindow(window, options);
  skin.SkinContainer(tab, true, static_cast<skin::Colour>(GetSysColor(COLOR_BTNFACE)), 20, true);
  for (HWND b : buttons) skin.SetControlTextColor(b, 0xFF8800);
  const int number = skin.NumberOf(window);
  skin.RenderWindow(number, nullptr, true);
  UpdateWindow(window);
  Pump();

  skin::SkinnedWindow* w = skin.Window(number);
  const skin::controls::ButtonRecord& first =
      w->registries.buttons.At(w->registries.buttons.Find(buttons[0]));
  RECT rect{0, 0, 96, 32};
  HDC dc = GetDC(buttons[0]);
  Print("one sound button, cold (draw-item painter)", 1000,
        Measure(1000, [&] { skin::controls::PaintPushButton(first, dc, 0, rect); }));
  ReleaseDC(buttons[0], dc);
  Print("one sound button's canvas, background found by walking up", 1000, Measure(1000, [&] {
          skin::controls::ReleaseControlCanvas(
              skin::controls::CreateControlCanvas(skin::controls::FindBackdrop(buttons[0]), rect));
        }));
  Print("one sound button's canvas, background kept from its attach", 1000, Measure(1000, [&] {
          skin::controls::ReleaseControlCanvas(skin::controls::CreateControlCanvas(buttons[0], rect));
        }));
  // The hover look as it is shown: the mouse over the button marks it hot and invalidates it, its paint
  // message draws it.
  SendMessageW(buttons[0], WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
  Print("one sound button, hot (hover repaint)", 1000, Measure(1000, [&] {
          InvalidateRect(buttons[0], nullptr, FALSE);
          UpdateWindow(buttons[0]);
        }));
  SendMessageW(buttons[0], WM_MOUSELEAVE, 0, 0);
  Pump();
  // As in the program: the skin change, then every paint it left waiting.
  Print("all sixty sound buttons after a skin change", 20, Measure(20, [&] {
          skin.SetSkin({.bytes = picture, .accent = 0xFF8800, .mode = 3});
          Pump();
        }));
  Print("  the tab control and its buttons painted through messages", 50, Measure(50, [&] {
          RedrawWindow(tab, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        }));
  Print("  the sixty buttons alone, painted through messages", 50, Measure(50, [&] {
          for (HWND b : buttons) RedrawWindow(b, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        }));
  Print("  the tab control alone", 50,
        Measure(50, [&] { RedrawWindow(tab, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); }));
  const skin::controls::ListRecord& listRecord =
      w->registries.listControls.At(w->registries.listControls.Find(list));
  Print("song list frame (200 x 70, scroll bar)", 1000, Measure(1000, [&] {
          skin::controls::WindowDc dc(list);
          skin::controls::PaintListFrame(listRecord, {}, dc.Get());
        }));

  // The sweep: every step leaves one button and enters the next, as a mouse crossing the page does; the
  // window's own message is posted once a step and counted when handled.
  for (int pass = 0; pass < 2; ++pass) {
    const bool sweeping = pass == 1;
    gTicks = 0;
    long steps = 0;
    const auto start = Clock::now();
    while (std::chrono::duration<double>(Clock::now() - start).count() < 2.0) {
      if (sweeping) {
        HWND from = buttons[static_cast<size_t>(steps % 20)];
        HWND to = buttons[static_cast<size_t>((steps + 1) % 20)];
        SendMessageW(from, WM_MOUSELEAVE, 0, 0);
        SendMessageW(to, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
      }
      PostMessageW(window, kTick, 0, 0);
      Pump();
      ++steps;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("%-58s %8.0f messages/s",
                sweeping ? "window messages handled while sweeping the buttons"
                         : "window messages handled, mouse still",
                gTicks / seconds);
    if (sweeping) std::printf("  (%.0f button changes/s)", steps / seconds);
    std::printf("\n");
    std::fflush(stdout);
  }
  DestroyWindow(window);
  return 0;
}
