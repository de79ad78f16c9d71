// The engine's widgets on a main-like window (594 x 360, a 973 x 593 skin picture stretched over it):
//   - the paint of the volume slider (160 x 24, range 0..100), resting and hovered;
//   - the paint of a tab-control container (576 x 224, tint alpha 20, double outline);
//   - the first frame of a skinned message box: a new off-screen picture with the background, caption band,
//     border, icon, haloed title and close button, copied to the dialog;
//   - a repaint of the whole message box (paint and non-client paint from its kept picture), and the mouse
//     over its close box and off it, each look shown by the paint it asks for.
// Prints p50 and p99 in milliseconds; it is a benchmark, not a test.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "bench/bench_timing.h"
#include "skin/controls/canvas.h"
#include "skin/controls/container_painters.h"
#include "skin/controls/dialog_painter.h"
#include "skin/controls/message_box.h"
#include "skin/controls/paint_dc.h"
#include "skin/controls/range_painters.h"
#include "skin/skin_object.h"

namespace {

using bench::Clock;
using bench::Figures;
using bench::Measure;
using bench::Print;

skin::gdiplus::Bytes MakeSkinPicture() {
  Gdiplus::Bitmap bitmap(973, 593, PixelFormat32bppARGB);
  {
    Gdiplus::Graphics g(&bitmap);
    Gdiplus::LinearGradientBrush sky(Gdiplus::Point(0, 0), Gdiplus::Point(973, 593),
                                     Gdiplus::Color(255, 20, 60, 120), Gdiplus::Color(255, 60, 180, 200));
    g.FillRectangle(&sky, 0, 0, 973, 593);
  }
  return skin::gdiplus::EncodePng(bitmap, true);
}

LRESULT CALLBACK PlainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace

int wmain() {
  skin::GlobalObjects globals;
  globals.StartUp();
  skin::SkinObject& skin = skin::Skin();
  INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_BAR_CLASSES | ICC_TAB_CLASSES};
  InitCommonControlsEx(&icc);

  WNDCLASSEXW wc{sizeof(wc)};
  wc.lpfnWndProc = PlainProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"LanxiWidgetsBench";
  RegisterClassExW(&wc);
  HWND window =
      CreateWindowExW(0, wc.lpszClassName, L"澜汐主持音效精简版 v8.2.14", WS_POPUP | WS_CLIPCHILDREN, 50, 50,
                      594, 360, nullptr, nullptr, wc.hInstance, nullptr);
  HWND tab = CreateWindowExW(0, WC_TABCONTROLW, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 8, 88, 576, 224,
                             window, nullptr, wc.hInstance, nullptr);
  HWND slider = CreateWindowExW(0, TRACKBAR_CLASSW, L"", WS_CHILD | WS_VISIBLE, 8, 328, 160, 24, window,
                                nullptr, wc.hInstance, nullptr);
  SendMessageW(slider, TBM_SETRANGE, TRUE, MAKELPARAM(0, 100));
  SendMessageW(slider, TBM_SETPOS, TRUE, 100);
  ShowWindow(window, SW_SHOWNOACTIVATE);

  skin.SetControlOptions(true, 0);
  skin.SetSkin({.bytes = MakeSkinPicture(), .accent = 0xFF8800, .mode = 3});
  skin::AttachOptions options;
  options.captionHeight = 30;
  options.showMainMenu = true;
  options.captionGloss = true;
  skin.AttachWindow(window, options);
  const int number = skin.NumberOf(window);
  skin.RenderWindow(number, nullptr, true);
  skin.SkinContainer(tab, true, static_cast<skin::Colour>(GetSysColor(COLOR_BTNFACE)), 20, true);
  skin::SkinnedWindow* w = skin.Window(number);
  const int sliderIndex = w->registries.sliders.Find(slider);
  const int tabIndex = w->registries.containers.Find(tab);

  Print("slider paint, resting (4-pixel dot)", 1000, Measure(1000, [&] {
          const skin::controls::SliderRecord& r = w->registries.sliders.At(sliderIndex);
          skin::controls::WindowDc dc(slider);
          skin::controls::PaintSlider(r, r.hovered, dc.Get());
        }));
  w->registries.sliders.At(sliderIndex).hovered = true;
  Print("slider paint, hovered (11-pixel thumb)", 1000, Measure(1000, [&] {
          const skin::controls::SliderRecord& r = w->registries.sliders.At(sliderIndex);
          skin::controls::WindowDc dc(slider);
          skin::controls::PaintSlider(r, r.hovered, dc.Get());
        }));
  w->registries.sliders.At(sliderIndex).hovered = false;
  Print("tab-control container paint (576 x 224)", 300, Measure(300, [&] {
          // Into the container's client DC with its children left out, as its paint copies it.
          HDC dc = skin::controls::ClientDcWithoutChildren(tab);
          skin::controls::PaintContainer(w->registries.containers.At(tabIndex), dc);
          ReleaseDC(tab, dc);
        }));

  // A dialog of the system's dialog class with a text and an OK button, as a message box has.
  HWND dialog = CreateWindowExW(WS_EX_DLGMODALFRAME, L"#32770", L"提示", WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                200, 200, 260, 130, window, nullptr, wc.hInstance, nullptr);
  CreateWindowExW(0, L"Static", L"这是一条提示。", WS_CHILD | WS_VISIBLE, 20, 40, 200, 20, dialog, nullptr,
                  wc.hInstance, nullptr);
  CreateWindowExW(0, L"Button", L"确定", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 90, 75, 75, 23, dialog,
                  reinterpret_cast<HMENU>(IDOK), wc.hInstance, nullptr);
  skin::controls::SkinDialog(dialog);
  ShowWindow(dialog, SW_SHOWNOACTIVATE);
  skin::SkinnedWindow* d = skin.Find(dialog);
  if (d) {
    // The picture drawn anew every time, and copied into the window DC with the children left out.
    skin::controls::DialogPicture kept;
    Print("message box first frame (PaintDialog, 260 x 130)", 300, Measure(300, [&] {
            kept.Forget();
            HDC dc = GetWindowDC(dialog);
            RECT window{};
            GetWindowRect(dialog, &window);
            for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
              RECT rc{};
              GetWindowRect(child, &rc);
              ExcludeClipRect(dc, rc.left - window.left, rc.top - window.top, rc.right - window.left,
                              rc.bottom - window.top);
            }
            skin::controls::PaintDialog(*d, kept, {}, dc, POINT{0, 0});
            ReleaseDC(dialog, dc);
          }));
    // Through the dialog's own procedure: a repaint of the whole window (its paint and non-client paint),
    // and the mouse over the close box and off it again, each look shown by the paint it asks for.
    Print("message box repaint, whole window (260 x 130)", 300, Measure(300, [&] {
            RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
          }));
    Print("message box close box hovered and left, shown each time", 300, Measure(300, [&] {
            SendMessageW(dialog, WM_NCMOUSEMOVE, HTCLOSE, 0);
            RedrawWindow(dialog, nullptr, nullptr, RDW_UPDATENOW);
            SendMessageW(dialog, WM_NCMOUSEMOVE, HTCAPTION, 0);
            RedrawWindow(dialog, nullptr, nullptr, RDW_UPDATENOW);
          }));
  }
  DestroyWindow(dialog);
  DestroyWindow(window);
  return 0;
}
