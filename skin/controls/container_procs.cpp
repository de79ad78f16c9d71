// Containers, grids, labels and headers answer their own messages here; what they do not answer goes on to
// the control's own procedure.
#include <windows.h>
#include <commctrl.h>
#include <windowsx.h>

#include "platform/window_subclass.h"
#include "skin/controls/canvas.h"
#include "skin/controls/container_painters.h"
#include "skin/controls/family_procs.h"
#include "skin/controls/header_painter.h"
#include "skin/controls/label_painter.h"
#include "skin/controls/properties.h"
#include "skin/skin_object.h"

namespace skin::controls {
namespace {

LRESULT PassOn(const ControlMessage& m) {
  return platform::DefSubclass(m.control, m.msg, m.wParam, m.lParam);
}

bool TransparentSkin() {
  const SkinState& state = Skin().State();
  return state.skinControls && state.transparentControls;
}

// Edits, list boxes and combo boxes inside a transparent container draw their text over a background that
// must be laid again when they scroll or change.
void RepaintChangedChild(WPARAM wParam, LPARAM lParam) {
  auto sender = reinterpret_cast<HWND>(lParam);
  if (!sender || !TransparentSkin()) return;
  const UINT code = HIWORD(wParam);
  bool repaint = false;
  if (HasClass(sender, L"Edit"))
    repaint = code == EN_HSCROLL || code == EN_VSCROLL || code == EN_CHANGE || code == EN_UPDATE;
  if (HasClass(sender, L"ListBox")) repaint = code == LBN_SELCHANGE || code == LBN_SETFOCUS;
  if (HasClass(sender, L"ComboBox")) repaint = code == CBN_SETFOCUS || code == CBN_SELCHANGE;
  if (repaint) InvalidateRect(sender, nullptr, TRUE);
}

void InvalidateTransparentChildren(HWND container) {
  for (HWND child = GetWindow(container, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (GetWindowLongPtrW(child, GWL_EXSTYLE) & WS_EX_TRANSPARENT) InvalidateRect(child, nullptr, FALSE);
  }
}

}  // namespace

bool ContainerMessage(const ControlMessage& m, LRESULT* result) {
  if (!m.owner || !m.owner->registries.containers.Valid(m.index)) return false;
  SkinnedWindow& w = *m.owner;
  ContainerRecord& r = w.registries.containers.At(m.index);
  switch (m.msg) {
    case WM_MOVE:
      if (r.painted && r.alpha != 255) InvalidateRect(m.control, nullptr, FALSE);
      return false;
    case WM_SIZE:
      LayoutContainerChildren(w, m.index);
      return false;
    case WM_PRINTCLIENT:
      // A picture of the container asked into a DC: the whole paint, into that DC.
      if (!r.painted) return false;
      PaintContainer(r, reinterpret_cast<HDC>(m.wParam));
      *result = 0;
      return true;
    case WM_PAINT: {
      if (!r.painted) return false;
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(m.control, &ps);
      // The opaque children keep what they painted; the transparent ones show the container through them
      // and draw over it again.
      PaintContainer(r, ClientDcWithoutChildren(m.control, dc));
      EndPaint(m.control, &ps);
      InvalidateTransparentChildren(m.control);
      *result = DefWindowProcW(m.control, m.msg, m.wParam, m.lParam);
      return true;
    }
    case WM_ERASEBKGND:
      if (!r.painted) return false;
      SetBkMode(reinterpret_cast<HDC>(m.wParam), TRANSPARENT);
      *result = 1;
      return true;
    case WM_SETTEXT:
      // A group box's own procedure clears its old caption on the screen at once, in the system's colour;
      // the text is only stored here, and the skin's frame and caption show it at the next paint.
      if (!r.painted || !r.groupBox) return false;
      *result = DefWindowProcW(m.control, m.msg, m.wParam, m.lParam);
      InvalidateRect(m.control, nullptr, FALSE);
      return true;
    case WM_SHOWWINDOW:
      // Shown: the whole container paints at its next paint.
      if (m.wParam && r.painted) InvalidateRect(m.control, nullptr, FALSE);
      return false;
    case WM_COMMAND:
      RepaintChangedChild(m.wParam, m.lParam);
      return false;
    default:
      // Draw-item messages go on to the window that owns the buttons' painting; control-colour messages
      // are answered by the shared procedure.
      return false;
  }
}

bool GridMessage(const ControlMessage& m, LRESULT* result) {
  if (!m.owner || !m.owner->registries.grids.Valid(m.index)) return false;
  switch (m.msg) {
    case WM_MOVE:
      if (Skin().State().transparentControls) InvalidateRect(m.control, nullptr, FALSE);
      return false;
    case WM_PAINT:
      if (!Skin().State().skinControls) return false;
      *result = PaintKeyedOut(*m.owner, m.index, m.control);
      return true;
    case WM_PRINTCLIENT:
      if (!Skin().State().skinControls) return false;
      PrintKeyedOut(*m.owner, m.index, m.control, reinterpret_cast<HDC>(m.wParam));
      *result = 0;
      return true;
    case WM_ERASEBKGND:
      if (!Skin().State().transparentControls) return false;
      SetBkMode(reinterpret_cast<HDC>(m.wParam), TRANSPARENT);
      *result = 1;
      return true;
    case WM_HSCROLL:
    case WM_VSCROLL:
      if (HasClass(m.control, L"RichEdit20A")) InvalidateRect(m.control, nullptr, FALSE);
      return false;
    default:
      return false;
  }
}

// Headers keep their own hover test: a cell is asked to repaint when the mouse moves onto or off it.
bool HeaderMessage(const ControlMessage& m, LRESULT* result) {
  if (!m.owner || !m.owner->registries.headers.Valid(m.index)) return false;
  SkinnedWindow& w = *m.owner;
  HeaderRecord& r = w.registries.headers.At(m.index);
  HotControl& hot = w.hot;
  auto invalidateItem = [&](int item) {
    const RECT rc = HeaderItemRect(r, item);
    if (!IsRectEmpty(&rc)) InvalidateRect(m.control, &rc, FALSE);
  };
  switch (m.msg) {
    case WM_MOVE:
      // What lies behind the cells has changed.
      InvalidateRect(m.control, nullptr, FALSE);
      return false;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(m.control, &ps);
      PaintHeader(r, LookOf(r), dc);
      EndPaint(m.control, &ps);
      *result = DefWindowProcW(m.control, m.msg, m.wParam, m.lParam);
      return true;
    }
    case WM_PRINTCLIENT:
      PaintHeader(r, LookOf(r), reinterpret_cast<HDC>(m.wParam));
      *result = 0;
      return true;
    case WM_ERASEBKGND:
      SetBkMode(reinterpret_cast<HDC>(m.wParam), TRANSPARENT);
      *result = 1;
      return true;
    case WM_MOUSEMOVE: {
      TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, m.control, 0};
      TrackMouseEvent(&track);
      hot.hotControl = m.index;
      r.hovered = true;
      const int before = r.hotItem;
      r.hotItem = HeaderHitTest(w, m.index, POINT{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)});
      hot.hotKind = kFamilyHeader;
      if (r.hotItem >= 1 && r.hotItem != r.lastHotItemDrawn && !r.pressed) {
        // The cell drawn hot last (a press may have held its repaint back) gives way to the new one.
        invalidateItem(before);
        invalidateItem(r.lastHotItemDrawn);
        invalidateItem(r.hotItem);
        r.lastHotItemDrawn = r.hotItem;
      }
      hot.prevHotControl = hot.hotControl;
      *result = PassOn(m);
      return true;
    }
    case WM_LBUTTONDOWN:
      r.pressed = true;
      if (r.hotItem > 0) r.pressedItem = r.hotItem;
      return false;
    case WM_LBUTTONUP:
      r.pressed = false;
      r.pressedItem = 0;
      return false;
    case WM_MOUSELEAVE:
      hot.prevHotControl = 0;
      invalidateItem(r.lastHotItemDrawn);
      invalidateItem(r.hotItem);
      r.hovered = false;
      r.hotItem = r.lastHotItemDrawn = 0;
      *result = PassOn(m);
      return true;
    default:
      return false;
  }
}

bool LabelMessage(const ControlMessage& m, LRESULT* result) {
  if (!m.owner || !m.owner->registries.labels.Valid(m.index)) return false;
  const LabelRecord& r = m.owner->registries.labels.At(m.index);
  switch (m.msg) {
    case WM_MOVE:
      InvalidateRect(m.control, nullptr, TRUE);
      return false;
    case WM_SETTEXT:
      // The new text shows at the next paint. A text label's own procedure would draw it on the screen at
      // once in the system's look, so its text is only stored; a picture label's procedure reads the text as
      // the name of its picture and is asked as usual.
      *result = r.content == 1 ? DefWindowProcW(m.control, m.msg, m.wParam, m.lParam) : PassOn(m);
      InvalidateRect(m.control, nullptr, FALSE);
      return true;
    case WM_PAINT:
    case WM_PRINTCLIENT: {
      // The screen's paint and a picture asked into a DC draw the same.
      auto paint = [&](HDC dc) {
        if (LabelHasContent(r)) {
          PaintLabel(r, dc);
          return;
        }
        // Nothing of its own to draw: the label paints itself over the background behind it.
        RECT client{};
        GetClientRect(m.control, &client);
        if (HDC canvas = CreateControlCanvas(m.control, client)) {
          platform::DefSubclass(m.control, WM_PAINT, reinterpret_cast<WPARAM>(canvas), 0);
          BitBlt(dc, 0, 0, client.right, client.bottom, canvas, 0, 0, SRCCOPY);
          ReleaseControlCanvas(canvas);
        }
      };
      if (m.msg == WM_PRINTCLIENT) {
        paint(reinterpret_cast<HDC>(m.wParam));
        *result = 0;
        return true;
      }
      PAINTSTRUCT ps;
      paint(BeginPaint(m.control, &ps));
      EndPaint(m.control, &ps);
      *result = DefWindowProcW(m.control, m.msg, m.wParam, m.lParam);
      return true;
    }
    case WM_ERASEBKGND: {
      auto dc = reinterpret_cast<HDC>(m.wParam);
      SetBkMode(dc, TRANSPARENT);
      *result = static_cast<LRESULT>(
          SetTextColor(dc, static_cast<COLORREF>(prop::Get(m.control, prop::kTextColour))));
      return true;
    }
    default:
      return false;
  }
}

}  // namespace skin::controls
