#include "platform/window_subclass.h"
#include "skin/controls/button_painters.h"
#include "skin/controls/family_procs.h"
#include "skin/controls/properties.h"
#include "skin/skinned_window.h"
#include "platform/gdi_helpers.h"

namespace skin::controls {
namespace {

ButtonRecord* RecordOf(const ControlMessage& m) {
  if (!m.owner || !m.owner->registries.buttons.Valid(m.index)) return nullptr;
  ButtonRecord& record = m.owner->registries.buttons.At(m.index);
  return record.control == m.control ? &record : nullptr;
}

LRESULT PassOn(const ControlMessage& m) {
  return platform::DefSubclass(m.control, m.msg, m.wParam, m.lParam);
}

}  // namespace

// Push and picture buttons are owner-drawn: their own procedure asks the parent to draw them, and the
// parent's draw-item message reaches the painters. Check boxes and radio buttons are painted here.
bool ButtonMessage(const ControlMessage& m, LRESULT* result) {
  ButtonRecord* r = RecordOf(m);
  if (!r) return false;
  const bool selfPainted = r->kind == kRadioButton || r->kind == kCheckBox;
  switch (m.msg) {
    case WM_MOVE:
      InvalidateRect(m.control, nullptr, TRUE);
      return false;
    case WM_SETFOCUS:
      r->focused = true;
      return false;
    case WM_KILLFOCUS:
      r->focused = false;
      return false;
    case WM_SETTEXT:
      r->caption = m.lParam ? reinterpret_cast<const wchar_t*>(m.lParam) : L"";
      return false;
    case WM_PAINT:
    case WM_PRINTCLIENT: {
      // One paint for the screen and for a picture of the button asked into a DC.
      if (!selfPainted) return false;
      auto paint = [&](HDC target) {
        if (r->kind == kCheckBox) {
          PaintCheckBox(*r, 0, target);
        } else {
          PaintRadioButton(*r, 0, target);
        }
      };
      if (m.msg == WM_PRINTCLIENT) {
        paint(reinterpret_cast<HDC>(m.wParam));
        *result = 0;
        return true;
      }
      PAINTSTRUCT ps;
      BeginPaint(m.control, &ps);
      paint(nullptr);
      EndPaint(m.control, &ps);
      *result = DefWindowProcW(m.control, m.msg, m.wParam, m.lParam);
      return true;
    }
    case WM_ERASEBKGND: {
      HDC dc = reinterpret_cast<HDC>(m.wParam);
      SetBkMode(dc, TRANSPARENT);
      *result = static_cast<LRESULT>(
          SetTextColor(dc, static_cast<COLORREF>(prop::Get(m.control, prop::kTextColour))));
      return true;
    }
    case WM_NCPAINT:
      *result = 1;
      return true;
    case WM_KEYDOWN:
      if (m.wParam != VK_SPACE) return false;
      [[fallthrough]];
    case BM_SETCHECK:
    case WM_LBUTTONDOWN: {
      if (!selfPainted) return false;
      // The button changes its state first; the painter then shows the new one.
      const int kind = r->kind;
      const LRESULT passed = PassOn(m);
      // The button's own handling may have run code that changed the registry: look the record up again.
      if (ButtonRecord* again = RecordOf(m)) {
        if (kind == kRadioButton) PaintRadioButton(*again, kStatePressed);
        if (kind == kCheckBox) PaintCheckBox(*again, 0);
      }
      *result = passed;
      return true;
    }
    case WM_LBUTTONUP:
      if (m.owner) m.owner->hot.prevHotControl = 0;
      return false;
    case WM_LBUTTONDBLCLK:
      // A double click is not a second click.
      *result = 0;
      return true;
    default:
      return false;
  }
}

void ButtonHoverLook(const ControlMessage& m, bool hot) {
  ButtonRecord* r = RecordOf(m);
  if (!r) return;
  if (hot) {
    PaintButton(*r, 0, true);
  } else {
    PaintButton(*r, r->focused ? static_cast<UINT>(kStateFocused) : 0u, false);
  }
}

}  // namespace skin::controls
