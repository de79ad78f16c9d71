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
      r.needsFullRepaint = true;
      LayoutContainerChildren(w, m.index);
      return false;
    case WM_PRINTCLIENT:
      // A picture of the container asked into a DC: the whole paint, into that DC.
      if (!r.painted) return false;
      PaintContainer(w, m.index, reinterpret_cast<HDC>(m.wParam));
      *result = 0;
      return true;
    case WM_PAINT: {
      if (!r.painted) return false;
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(m.control, &ps);
      if (r.needsFullRepaint) {
        PaintContainer(w, m.index, dc);
      } else {
        PaintContainerUpdate(w, m.index);
      }
      EndPaint(m.control, &ps);
      *result = DefWindowProcW(m.control, m.msg, m.wParam, m.lParam);
      return true;
    }
    case WM_ERASEBKGND:
      if (!r.painted) return false;
      SetBkMode(reinterpret_cast<HDC>(m.wParam), TRANSPARENT);
      *result = 1;
      return true;
    case WM_SHOWWINDOW: {
      if (!m.wParam) return false;
      *result = PassOn(m);
      // The record may have gone with a window destroyed by what the message set off.
      if (w.registries.containers.Valid(m.index) && w.registries.containers.At(m.index).painted) {
        w.registries.containers.At(m.index).needsFullRepaint = true;
        PaintContainer(w, m.index);
      }
      return true;
    }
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

// Headers keep their own hover test: a repaint when the mouse moves to another item.
bool HeaderMessage(const ControlMessage& m, LRESULT* result) {
  if (!m.owner || !m.owner->registries.headers.Valid(m.index)) return false;
  SkinnedWindow& w = *m.owner;
  HeaderRecord& r = w.registries.headers.At(m.index);
  HotControl& hot = w.hot;
  switch (m.msg) {
    case WM_MOVE:
      PaintHeader(w, m.index);
      return false;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(m.control, &ps);
      PaintHeader(w, m.index);
      EndPaint(m.control, &ps);
      *result = DefWindowProcW(m.control, m.msg, m.wParam, m.lParam);
      return true;
    }
    case WM_ERASEBKGND:
      SetBkMode(reinterpret_cast<HDC>(m.wParam), TRANSPARENT);
      *result = 1;
      return true;
    case WM_MOUSEMOVE: {
      TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, m.control, 0};
      TrackMouseEvent(&track);
      hot.hotControl = m.index;
      r.hovered = true;
      r.hotItem = HeaderHitTest(w, m.index, POINT{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)});
      hot.hotKind = kFamilyHeader;
      if (r.hotItem >= 1 && r.hotItem != r.lastHotItemDrawn && !r.pressed) {
        PaintHeader(w, m.index);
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
      r.hovered = false;
      r.hotItem = r.lastHotItemDrawn = 0;
      PaintHeader(w, m.index);
      *result = PassOn(m);
      return true;
    default:
      return false;
  }
}

bool LabelMessage(const ControlMessage& m, LRESULT* result) {
  if (!m.owner || !m.owner->registries.labels.Valid(m.index)) return false;
  SkinnedWindow& w = *m.owner;
  switch (m.msg) {
    case WM_MOVE:
      InvalidateRect(m.control, nullptr, TRUE);
      return false;
    case WM_SETTEXT:
      *result = PassOn(m);
      if (w.registries.labels.Valid(m.index)) PaintLabel(w, m.index);
      return true;
    case WM_PAINT:
    case WM_PRINTCLIENT: {
      // The screen's paint and a picture asked into a DC draw the same.
      auto paint = [&](HDC dc) {
        if (LabelHasContent(w, m.index)) {
          PaintLabel(w, m.index, dc);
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
