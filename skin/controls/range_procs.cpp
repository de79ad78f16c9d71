// Sliders, progress bars and up-down controls are painted entirely by the engine: their own painting never
// runs. Each has one paint path: the paint message, the non-client paint and a picture asked into a DC
// (WM_PRINTCLIENT) hand the painter their DC. Nothing else draws: a move, a press and a hover change (the
// shared procedure's hot-control test reports one per change) only ask for a repaint, which then draws from
// the record's state.
#include <windowsx.h>

#include "skin/controls/family_procs.h"
#include "skin/controls/paint_dc.h"
#include "skin/controls/range_painters.h"
#include "skin/skinned_window.h"

namespace skin::controls {
namespace {

// Paint, print, non-client paint, erase and move, the same for the three families. `paint` draws into a DC
// whose origin is the control window's top-left corner.
template <typename Paint>
bool AnswerPaint(const ControlMessage& m, LRESULT* result, Paint paint) {
  switch (m.msg) {
    case WM_MOVE:
      // What lies behind the control moved with it.
      InvalidateRect(m.control, nullptr, FALSE);
      return false;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      if (HDC dc = BeginPaint(m.control, &ps)) {
        WindowOrigin origin(dc, m.control);
        paint(dc);
      }
      EndPaint(m.control, &ps);
      *result = DefWindowProcW(m.control, m.msg, m.wParam, m.lParam);
      return true;
    }
    case WM_PRINTCLIENT:
      if (auto dc = reinterpret_cast<HDC>(m.wParam)) {
        WindowOrigin origin(dc, m.control);
        paint(dc);
      }
      *result = 0;
      return true;
    case WM_NCPAINT: {
      WindowDc dc(m.control);
      paint(dc.Get());
      *result = 1;
      return true;
    }
    case WM_ERASEBKGND:
      SetBkMode(reinterpret_cast<HDC>(m.wParam), TRANSPARENT);
      *result = 1;
      return true;
    default:
      return false;
  }
}

POINT MouseIn(HWND control) {
  POINT mouse{};
  GetCursorPos(&mouse);
  ScreenToClient(control, &mouse);
  return mouse;
}

}  // namespace

bool SliderMessage(const ControlMessage& m, LRESULT* result) {
  if (!m.owner || !m.owner->registries.sliders.Valid(m.index)) return false;
  SliderRecord& r = m.owner->registries.sliders.At(m.index);
  switch (m.msg) {
    case WM_MOUSEMOVE:
      r.hovered = true;  // drawn by the repaint the hot-control test asks for
      return false;
    case WM_MOUSELEAVE:
      r.hovered = false;
      return false;
    default:
      return AnswerPaint(m, result, [&](HDC dc) { PaintSlider(r, r.hovered, dc); });
  }
}

bool ProgressMessage(const ControlMessage& m, LRESULT* result) {
  if (!m.owner || !m.owner->registries.progressBars.Valid(m.index)) return false;
  const ProgressRecord& r = m.owner->registries.progressBars.At(m.index);
  return AnswerPaint(m, result, [&](HDC dc) { PaintProgress(r, dc); });
}

bool UpDownMessage(const ControlMessage& m, LRESULT* result) {
  if (!m.owner || !m.owner->registries.upDowns.Valid(m.index)) return false;
  UpDownRecord& r = m.owner->registries.upDowns.At(m.index);
  switch (m.msg) {
    case WM_NCPAINT:
      // The control is drawn whole by its paint; it has no frame of its own.
      *result = 1;
      return true;
    case WM_MOUSEMOVE:
      r.hovered = true;
      return false;
    case WM_MOUSELEAVE:
      r.hovered = false;
      return false;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
      r.pressed = m.msg != WM_LBUTTONUP;
      r.lastPress = m.lParam;
      InvalidateRect(m.control, nullptr, FALSE);
      return false;
    default:
      return AnswerPaint(m, result, [&](HDC dc) {
        const POINT mouse =
            r.hovered ? MouseIn(m.control) : POINT{GET_X_LPARAM(r.lastPress), GET_Y_LPARAM(r.lastPress)};
        PaintUpDown(r, UpDownLook{r.hovered, r.pressed, mouse}, dc);
      });
  }
}

}  // namespace skin::controls
