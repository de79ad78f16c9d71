#include "platform/window_subclass.h"
#include "skin/controls/canvas.h"
#include "skin/controls/family_procs.h"
#include "skin/controls/properties.h"
#include "skin/controls/text_box_painters.h"
#include "skin/skin_object.h"

namespace skin::controls {
namespace {

bool Transparent() { return SkinExists() && Skin().State().transparentControls; }
bool Skinning() { return SkinExists() && Skin().State().skinControls; }

template <typename Record>
Record* Find(Registry<Record>& registry, const ControlMessage& m) {
  if (!registry.Valid(m.index)) return nullptr;
  Record& record = registry.At(m.index);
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
  if (HRGN region = ScrollBarRegion(control)) {
    const LRESULT result = DefWindowProcW(control, WM_NCPAINT, reinterpret_cast<WPARAM>(region), 0);
    DeleteObject(region);
    return result;
  }
  return DefWindowProcW(control, WM_NCPAINT, static_cast<WPARAM>(-1), 0);
}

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
      return false;
    case WM_KILLFOCUS:
      r->focused = false;
      if (!HasClass(GetParent(m.control), L"ComboBox")) {
        InvalidateRect(m.control, nullptr, TRUE);
      } else {
        PaintEditFrame(m.control, false, false);
      }
      return false;
    case WM_PAINT:
      PaintEditFrame(m.control, r->focused, r->hovered);
      return false;
    case WM_ERASEBKGND:
      if (!transparent) return false;
      SetBkMode(reinterpret_cast<HDC>(m.wParam), TRANSPARENT);
      VeilClientArea(m.control, reinterpret_cast<HDC>(m.wParam));
      *result = 1;
      return true;
    case WM_NCPAINT:
      PaintEditFrame(m.control, r->focused, r->hovered);
      *result = PaintScrollBarsOnly(m.control);
      return true;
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
  if (EditRecord* r = EditOf(m)) PaintEditFrame(m.control, r->focused, hot);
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
      PaintListFrame(m.control, r->hovered, r->focused);
      return false;
    case WM_PAINT: {
      PaintListFrame(m.control, r->hovered, r->focused);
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
    case WM_NCPAINT:
      PaintListFrame(m.control, r->hovered, r->focused);
      *result = PaintScrollBarsOnly(m.control);
      return true;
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
    PaintListFrame(m.control, hot, r->focused);
  }
}

bool ComboMessage(const ControlMessage& m, LRESULT* result) {
  ComboRecord* r = ComboOf(m);
  if (!r) return false;
  switch (m.msg) {
    case WM_MOVE:
      PaintCombo(m.control, false, r->focused);
      return false;
    case WM_SETFOCUS:
      r->focused = true;
      PaintCombo(m.control, false, true);
      return false;
    case WM_KILLFOCUS:
      r->focused = false;
      return false;
    case WM_SETTEXT:
      if (HWND edit = FindWindowExW(m.control, nullptr, L"Edit", nullptr))
        InvalidateRect(edit, nullptr, TRUE);
      return false;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(m.control, &ps);
      PaintCombo(m.control, false, r->focused);
      EndPaint(m.control, &ps);
      *result = DefWindowProcW(m.control, WM_PAINT, 0, 0);
      return true;
    }
    case WM_ERASEBKGND:
      SetBkMode(reinterpret_cast<HDC>(m.wParam), TRANSPARENT);
      *result = 1;
      return true;
    case WM_NCPAINT:
      PaintCombo(m.control, false, r->focused);
      *result = DefWindowProcW(m.control, WM_NCPAINT, static_cast<WPARAM>(-1), 0);
      return true;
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
  if (ComboRecord* r = ComboOf(m)) PaintCombo(m.control, hot, r->focused);
}

}  // namespace skin::controls
