// Edit boxes, list controls and combo boxes. Each has one paint path for what the engine draws of it: the
// paint message, the non-client paint and a picture asked into a DC (WM_PRINTCLIENT, the frame ring with
// PRF_NONCLIENT) hand the painter their DC. Focus and hover changes only set the record's state and ask for
// a repaint (of the frame ring, for edits and lists), which then draws from that state.
#include "platform/window_subclass.h"
#include "skin/controls/canvas.h"
#include "skin/controls/family_procs.h"
#include "skin/controls/paint_dc.h"
#include "skin/controls/properties.h"
#include "skin/controls/text_box_painters.h"
#include "skin/skin_object.h"

namespace skin::controls {
namespace {

// SkinExists() is tested first, so Skin() is not reached without a skin object; the answer is then
// false.
bool Transparent() { return SkinExists() && Skin().State().transparentControls; }
bool Skinning() { return SkinExists() && Skin().State().skinControls; }

template <typename Record>
Record* Find(Registry<Record>& registry, const ControlMessage& m) {
  // The index is checked before At() uses it.
  if (!registry.Valid(m.index)) return nullptr;
  Record& record = registry.At(m.index);
  // An index alone is not proof of identity: the slot may hold another control's record, so the
  // handle must match too. On nullptr the handlers leave the message alone.
  return record.control == m.control ? &record : nullptr;
}

EditRecord* EditOf(const ControlMessage& m) { return m.owner ? Find(m.owner->registries.edits, m) : nullptr; }
ListRecord* ListOf(const ControlMessage& m) {
  return m.owner ? Find(m.owner->registries.listControls, m) : nullptr;
}
ComboRecord* ComboOf(const ControlMessage& m) {
  return m.owner ? Find(m.owner->registries.comboBoxes, m) : nullptr;
}

// The frame is the engine's; the default non-client painting draws only the scroll bars.
LRESULT PaintScrollBarsOnly(HWND control) {
  // Restricting WM_NCPAINT to this region keeps the default painting off the frame that the
  // callers have just drawn. The region belongs to this function and is deleted only after the
  // call has used it.
  if (HRGN region = ScrollBarRegion(control)) {
    const LRESULT result = DefWindowProcW(control, WM_NCPAINT, reinterpret_cast<WPARAM>(region), 0);
    DeleteObject(region);
    return result;
  }
  return DefWindowProcW(control, WM_NCPAINT, static_cast<WPARAM>(-1), 0);
}

FieldLook LookOf(const EditRecord& r) { return {r.focused, r.hovered}; }
FieldLook LookOf(const ListRecord& r) { return {r.focused, r.hovered}; }
FieldLook LookOf(const ComboRecord& r) { return {r.focused, r.hovered}; }

// The frame ring is painted with the client area too: whoever repaints a control after what lies behind
// it changed asks for its client area only. A paint that comes for the ring alone leaves it to the
// non-client paint that the control's own BeginPaint asks for.
template <typename Record, typename Paint>
void PaintRingWithClient(HWND control, const Record& r, Paint paint) {
  if (!GetUpdateRect(control, nullptr, FALSE)) return;
  WindowDc dc(control);
  paint(r, LookOf(r), dc.Get());
}

// A picture asked into a DC gets the frame ring too when it asks for the non-client part; the control
// draws its client area itself.
template <typename Record, typename Paint>
void PrintRing(const ControlMessage& m, const Record& r, Paint paint) {
  auto dc = reinterpret_cast<HDC>(m.wParam);
  if (!dc || !(m.lParam & PRF_NONCLIENT)) return;
  const int saved = SaveDC(dc);  // the control draws its client area into it next
  {
    WindowOrigin origin(dc, m.control);
    paint(r, LookOf(r), dc);
  }
  RestoreDC(dc, saved);
}

// The low style bits mean different things in each window class, so the LBS_ bits count only once
// the class is known to be ListBox.
bool OwnerDrawnList(HWND control) {
  return HasClass(control, L"ListBox") &&
         (GetWindowLongPtrW(control, GWL_STYLE) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE));
}

}  // namespace

bool EditMessage(const ControlMessage& m, LRESULT* result) {
  EditRecord* r = EditOf(m);
  if (!r) return false;
  const bool transparent = Transparent();
  switch (m.msg) {
    case WM_DESTROY:
      // The brush handed out for this edit goes with it (the skin core's list frees both handles).
      return false;
    case WM_MOVE:
      if (transparent) InvalidateRect(m.control, nullptr, TRUE);
      return false;
    case WM_SETFOCUS:
      r->focused = true;
      InvalidateFrame(m.control);
      return false;
    case WM_KILLFOCUS:
      r->focused = false;
      // Outside a combo box the text is drawn again over a fresh background, and the ring with it.
      if (HasClass(GetParent(m.control), L"ComboBox")) {
        InvalidateFrame(m.control);
      } else {
        InvalidateRect(m.control, nullptr, TRUE);
      }
      return false;
    case WM_PAINT:
      PaintRingWithClient(m.control, *r, PaintEditFrame);
      return false;
    case WM_PRINTCLIENT:
      PrintRing(m, *r, PaintEditFrame);
      return false;
    case WM_ERASEBKGND:
      if (!transparent) return false;
      SetBkMode(reinterpret_cast<HDC>(m.wParam), TRANSPARENT);
      VeilClientArea(m.control, reinterpret_cast<HDC>(m.wParam));
      *result = 1;
      return true;
    case WM_NCPAINT: {
      WindowDc dc(m.control);
      PaintEditFrame(*r, LookOf(*r), dc.Get());
      *result = PaintScrollBarsOnly(m.control);
      return true;
    }
    case WM_KEYDOWN:
      if (transparent && !HasScrollBars(m.control)) InvalidateRect(m.control, nullptr, TRUE);
      return false;
    case WM_HSCROLL:
    case WM_VSCROLL:
      if (transparent) InvalidateRect(m.control, nullptr, TRUE);
      return false;
    case WM_LBUTTONDOWN:
      r->leftButtonDown = true;
      if (transparent && !HasScrollBars(m.control)) InvalidateRect(m.control, nullptr, TRUE);
      return false;
    case WM_LBUTTONUP:
      r->leftButtonDown = false;
      return false;
    case WM_MOUSEMOVE:
      // A drag selection redraws its text over a fresh veil, so it leaves no trails.
      if (r->leftButtonDown && transparent && !HasScrollBars(m.control))
        InvalidateRect(m.control, nullptr, TRUE);
      return false;
    default:
      return false;
  }
}

void EditHoverLook(const ControlMessage& m, bool hot) {
  if (EditRecord* r = EditOf(m)) {
    r->hovered = hot;
    InvalidateFrame(m.control);
  }
}

bool ListMessage(const ControlMessage& m, LRESULT* result) {
  ListRecord* r = ListOf(m);
  if (!r) return false;
  const bool transparent = Transparent();
  switch (m.msg) {
    case WM_MOVE:
      if (transparent) InvalidateRect(m.control, nullptr, TRUE);
      return false;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      r->focused = m.msg == WM_SETFOCUS;
      InvalidateFrame(m.control);
      return false;
    case WM_PRINTCLIENT:
      PrintRing(m, *r, PaintListFrame);
      return false;
    case WM_PAINT: {
      PaintRingWithClient(m.control, *r, PaintListFrame);
      if (!transparent || !HasClass(m.control, L"ListBox")) return false;
      // The list draws its items over the veiled background in a canvas, which reaches the screen in one
      // copy.
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(m.control, &ps);
      HDC canvas = VeiledClientCanvas(m.control);
      platform::DefSubclass(m.control, WM_PAINT, reinterpret_cast<WPARAM>(canvas), 0);
      RECT client{};
      GetClientRect(m.control, &client);
      BitBlt(dc, 0, 0, client.right, client.bottom, canvas, 0, 0, SRCCOPY);
      ReleaseControlCanvas(canvas);
      EndPaint(m.control, &ps);
      for (HWND child = GetWindow(m.control, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (IsWindowVisible(child)) InvalidateRect(child, nullptr, TRUE);
      }
      *result = 0;
      return true;
    }
    case WM_ERASEBKGND: {
      if (!transparent) return false;
      HDC dc = reinterpret_cast<HDC>(m.wParam);
      if (HasClass(m.control, L"ComboLBox") || OwnerDrawnList(m.control)) return false;
      SetBkMode(dc, TRANSPARENT);
      if (HasClass(m.control, L"ListBox")) {
        *result = 1;
        return true;
      }
      VeilClientArea(m.control, dc);
      *result = static_cast<LRESULT>(
          SetTextColor(dc, static_cast<COLORREF>(prop::Get(m.control, prop::kTextColour))));
      return true;
    }
    case WM_NCPAINT: {
      WindowDc dc(m.control);
      PaintListFrame(*r, LookOf(*r), dc.Get());
      *result = PaintScrollBarsOnly(m.control);
      return true;
    }
    case WM_KEYDOWN:
      if (m.wParam == VK_LEFT || m.wParam == VK_UP || m.wParam == VK_RIGHT || m.wParam == VK_DOWN)
        r->arrowKeyHeld = true;
      return false;
    case WM_KEYUP:
      ReleaseCapture();
      r->arrowKeyHeld = false;
      return false;
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_MOUSEWHEEL:
      if (transparent) InvalidateRect(m.control, nullptr, TRUE);
      return false;
    case 0x8002:
      if (transparent && r->arrowKeyHeld) InvalidateRect(m.control, nullptr, FALSE);
      return false;
    default:
      return false;
  }
}

void ListHoverLook(const ControlMessage& m, bool hot) {
  if (ListRecord* r = ListOf(m)) {
    r->hovered = hot;
    InvalidateFrame(m.control);
  }
}

bool ComboMessage(const ControlMessage& m, LRESULT* result) {
  ComboRecord* r = ComboOf(m);
  if (!r) return false;
  switch (m.msg) {
    case WM_MOVE:
      // What lies behind the combo box moved with it.
      InvalidateRect(m.control, nullptr, FALSE);
      return false;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      r->focused = m.msg == WM_SETFOCUS;
      InvalidateRect(m.control, nullptr, FALSE);
      return false;
    case WM_SETTEXT:
      if (HWND edit = FindWindowExW(m.control, nullptr, L"Edit", nullptr))
        InvalidateRect(edit, nullptr, TRUE);
      return false;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      if (HDC dc = BeginPaint(m.control, &ps)) {
        WindowOrigin origin(dc, m.control);
        PaintCombo(*r, LookOf(*r), dc);
      }
      EndPaint(m.control, &ps);
      *result = DefWindowProcW(m.control, WM_PAINT, 0, 0);
      return true;
    }
    case WM_PRINTCLIENT:
      if (auto dc = reinterpret_cast<HDC>(m.wParam)) {
        WindowOrigin origin(dc, m.control);
        PaintCombo(*r, LookOf(*r), dc);
      }
      *result = 0;
      return true;
    case WM_ERASEBKGND:
      SetBkMode(reinterpret_cast<HDC>(m.wParam), TRANSPARENT);
      *result = 1;
      return true;
    case WM_NCPAINT: {
      WindowDc dc(m.control);
      PaintCombo(*r, LookOf(*r), dc.Get());
      *result = DefWindowProcW(m.control, WM_NCPAINT, static_cast<WPARAM>(-1), 0);
      return true;
    }
    case WM_COMMAND: {
      const auto child = reinterpret_cast<HWND>(m.lParam);
      const UINT code = HIWORD(m.wParam);
      if (Skinning() && Transparent() && child && HasClass(child, L"Edit") &&
          (code == EN_VSCROLL || code == EN_HSCROLL || code == EN_CHANGE || code == EN_UPDATE)) {
        InvalidateRect(child, nullptr, TRUE);
      }
      return false;
    }
    default:
      return false;
  }
}

void ComboHoverLook(const ControlMessage& m, bool hot) {
  if (ComboRecord* r = ComboOf(m)) {
    r->hovered = hot;
    InvalidateRect(m.control, nullptr, FALSE);
  }
}

}  // namespace skin::controls
