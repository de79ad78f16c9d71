// Controls that keep painting themselves but show the window background wherever they paint their own back
// colour: the grid of the song page and the tool bars of message boxes.
#include "platform/system_calls.h"
#include "platform/window_subclass.h"
#include "skin/controls/canvas.h"
#include "skin/controls/container_painters.h"
#include "skin/painting.h"
#include "skin/skin_object.h"

namespace skin::controls {
namespace {

// Classes that paint into the DC they are handed with the paint message.
bool PaintsIntoGivenDc(HWND control) {
  for (const wchar_t* cls : {L"SysMonthCal32", L"SysTabControl32", L"ToolbarWindow32", L"msctls_statusbar32",
                             L"Button", L"msctls_trackbar32"}) {
    if (HasClass(control, cls)) return true;
  }
  return false;
}

// The background behind the client area, under the white veil when controls are transparent.
HDC VeiledClientCanvas(HWND control, const RECT& client) {
  HDC canvas = CreateControlCanvas(control, client);
  if (!canvas) return nullptr;
  const SkinState& state = Skin().State();
  if (state.transparentControls && state.controlVeilAlpha > 0) {
    Gdiplus::Graphics g(canvas);
    Gdiplus::SolidBrush veil(WithAlpha(kWhite, state.controlVeilAlpha));
    g.FillRectangle(&veil, 0, 0, client.right - client.left, client.bottom - client.top);
  }
  return canvas;
}

// A control that paints into the DC it is handed: its paint on a canvas, laid over the veiled background with
// its key colour left out, into `target`. Gives what its own procedure returned.
LRESULT PaintOverVeil(HWND control, COLORREF key, HDC target) {
  RECT client{};
  GetClientRect(control, &client);
  const int w = client.right, h = client.bottom;
  HDC own = CreateControlCanvas(control, client);
  const LRESULT result = platform::DefSubclass(control, WM_PAINT, reinterpret_cast<WPARAM>(own), 0);
  HDC back = VeiledClientCanvas(control, client);
  if (own && back && target) {
    platform::sys::TransparentBlt(back, 0, 0, w, h, own, 0, 0, w, h, key);
    BitBlt(target, 0, 0, w, h, back, 0, 0, SRCCOPY);
  }
  ReleaseControlCanvas(own);
  ReleaseControlCanvas(back);
  return result;
}

// A control that paints itself in full whatever DC it is handed: its picture of itself (WM_PRINTCLIENT) with
// the key colour left out, laid over the background behind it, over `area` of its client area, into
// `target` at the same place.
void PrintOverBackground(HWND control, COLORREF key, HDC target, const RECT& area) {
  RECT client{};
  GetClientRect(control, &client);
  const int w = area.right - area.left, h = area.bottom - area.top;
  HDC own = CreateControlCanvas(control, client);
  HDC back = CreateControlCanvas(control, area);
  if (own && back) {
    platform::DefSubclass(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(own), PRF_CLIENT);
    platform::sys::TransparentBlt(back, 0, 0, w, h, own, area.left, area.top, w, h, key);
    BitBlt(target, area.left, area.top, w, h, back, 0, 0, SRCCOPY);
  }
  ReleaseControlCanvas(own);
  ReleaseControlCanvas(back);
}

}  // namespace

LRESULT PaintKeyedOut(SkinnedWindow& window, int index, HWND control) {
  if (!window.registries.grids.Valid(index)) return platform::DefSubclass(control, WM_PAINT, 0, 0);
  const auto key = static_cast<UINT>(window.registries.grids.At(index).keyColour);
  if (PaintsIntoGivenDc(control)) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(control, &ps);
    const LRESULT result = PaintOverVeil(control, key, dc);
    EndPaint(control, &ps);
    return result;
  }
  // A control that paints itself in full (the grid): its picture of itself keyed over what the paint asks.
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(control, &ps);
  if (dc && !IsRectEmpty(&ps.rcPaint)) PrintOverBackground(control, key, dc, ps.rcPaint);
  EndPaint(control, &ps);
  for (HWND child = GetWindow(control, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (IsWindowVisible(child)) InvalidateRect(child, nullptr, TRUE);
  }
  return 0;
}

void PrintKeyedOut(SkinnedWindow& window, int index, HWND control, HDC target) {
  if (!window.registries.grids.Valid(index) || !target) return;
  const auto key = static_cast<UINT>(window.registries.grids.At(index).keyColour);
  if (PaintsIntoGivenDc(control)) {
    PaintOverVeil(control, key, target);
    return;
  }
  RECT client{};
  GetClientRect(control, &client);
  PrintOverBackground(control, key, target, client);
}

}  // namespace skin::controls
