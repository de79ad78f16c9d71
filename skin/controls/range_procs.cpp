// Sliders, progress bars and up-down controls are painted entirely by the engine: their own painting never
// runs. Hover changes reach the painters through the shared procedure's hot-control test, which asks for a
// repaint once per change; the paint then draws from the record's hover state.
#include <windowsx.h>

#include "skin/controls/family_procs.h"
#include "skin/controls/range_painters.h"
#include "skin/skinned_window.h"

namespace skin::controls {
namespace {

// Paint, erase and move, the same for the three families: a paint message and a picture asked into a DC
// (WM_PRINTCLIENT) go through the same painter.
template <typename Paint>
bool AnswerPaint(const ControlMessage& m, LRESULT* result, Paint paint) {
  switch (m.msg) {
    case WM_MOVE:
      paint(nullptr);
      return false;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(m.control, &ps);
      paint(nullptr);
      EndPaint(m.control, &ps);
      *result = DefWindowProcW(m.control, m.msg, m.wParam, m.lParam);
      return true;
    }
    case WM_PRINTCLIENT:
      paint(reinterpret_cast<HDC>(m.wParam));
      *result = 0;
      return true;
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
  SkinnedWindow& w = *m.owner;
  SliderRecord& r = w.registries.sliders.At(m.index);
  switch (m.msg) {
    case WM_NCPAINT:
      PaintSlider(w, m.index);
      *result = 1;
      return true;
    case WM_MOUSEMOVE:
      r.hovered = true;  // drawn by the repaint the hot-control test asks for
      return false;
    case WM_MOUSELEAVE:
      r.hovered = false;
      return false;
    default:
      return AnswerPaint(m, result, [&](HDC dc) { PaintSlider(w, m.index, dc); });
  }
}

bool ProgressMessage(const ControlMessage& m, LRESULT* result) {
  if (!m.owner || !m.owner->registries.progressBars.Valid(m.index)) return false;
  SkinnedWindow& w = *m.owner;
  if (m.msg == WM_NCPAINT) {
    PaintProgress(w, m.index);
    *result = 1;
    return true;
  }
  return AnswerPaint(m, result, [&](HDC dc) { PaintProgress(w, m.index, dc); });
}

bool UpDownMessage(const ControlMessage& m, LRESULT* result) {
  if (!m.owner || !m.owner->registries.upDowns.Valid(m.index)) return false;
  SkinnedWindow& w = *m.owner;
  UpDownRecord& r = w.registries.upDowns.At(m.index);
  switch (m.msg) {
    case WM_NCPAINT:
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
      return false;
    default:
      return AnswerPaint(m, result, [&](HDC dc) {
        const POINT mouse =
            r.hovered ? MouseIn(m.control) : POINT{GET_X_LPARAM(r.lastPress), GET_Y_LPARAM(r.lastPress)};
        PaintUpDown(w, m.index, r.hovered, r.pressed, mouse, dc);
      });
  }
}

}  // namespace skin::controls
