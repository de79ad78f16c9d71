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

// A check box's or radio button's own procedure draws its system look at once when it takes a new check,
// pushed or focus state or a new caption, and every button's when it is enabled or disabled. The skinned
// button shows the change at its next paint instead: its own drawing is held off (a button draws only while
// it is visible) while it takes the state, and it is invalidated. Only for messages whose handling runs
// nothing of the program's, which must never find its button hidden: see QuietFocusChange. A message nested
// in one held off finds the button hidden already and leaves it so.
LRESULT TakeStateQuietly(const ControlMessage& m) {
  const bool shown = (GetWindowLongPtrW(m.control, GWL_STYLE) & WS_VISIBLE) != 0;
  if (shown) SendMessageW(m.control, WM_SETREDRAW, FALSE, 0);
  const LRESULT result = PassOn(m);
  if (shown) SendMessageW(m.control, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(m.control, nullptr, FALSE);
  return result;
}

// Passes the message on, then has the button painted again: its own handling may have drawn its system
// look, and its skinned look follows its state.
LRESULT PassOnAndInvalidate(const ControlMessage& m) {
  const LRESULT result = PassOn(m);
  InvalidateRect(m.control, nullptr, FALSE);
  return result;
}

// Whether the button's own handling of a focus change tells nobody: a button with BS_NOTIFY tells its
// parent, and a radio button that gets the focus unchecked tells its parent it was clicked.
bool QuietFocusChange(const ControlMessage& m, int kind) {
  if (GetWindowLongPtrW(m.control, GWL_STYLE) & BS_NOTIFY) return false;
  return m.msg == WM_KILLFOCUS || kind == kCheckBox;
}

// The DC a button's paint draws with, the update region validated. BeginPaint and EndPaint cost several
// calls to the window server under Wine (the update region, the visible region, the caret), more than the
// painter: a button without a border, whose update region lies all in its client area, which is painted
// whole, validates that area and draws through its own DC instead, as a paint message may be answered. A
// button with a border takes BeginPaint, which also clears the border's part of the region.
class ButtonPaintDc {
 public:
  explicit ButtonPaintDc(HWND button) : button_(button) {
    RECT window{}, client{};
    GetWindowRect(button, &window);
    GetClientRect(button, &client);
    begun_ = window.right - window.left != client.right || window.bottom - window.top != client.bottom;
    if (begun_) {
      dc_ = BeginPaint(button, &ps_);
    } else {
      ValidateRect(button, nullptr);
      dc_ = GetDC(button);
    }
  }
  ~ButtonPaintDc() {
    if (begun_) {
      EndPaint(button_, &ps_);
    } else if (dc_) {
      ReleaseDC(button_, dc_);
    }
  }
  ButtonPaintDc(const ButtonPaintDc&) = delete;
  ButtonPaintDc& operator=(const ButtonPaintDc&) = delete;
  HDC Get() const { return dc_; }

 private:
  HWND button_;
  bool begun_ = false;
  PAINTSTRUCT ps_{};
  HDC dc_ = nullptr;
};

// The state word a paint of the button draws: for an owner-drawn button the item state its own procedure
// would put in its draw-item message (pushed, focused, disabled); check boxes and radio buttons are painted
// in state 0, their painters asking for the check themselves.
UINT PaintState(const ControlMessage& m, const ButtonRecord& r) {
  if (r.kind == kRadioButton || r.kind == kCheckBox) return 0;
  const LRESULT button = SendMessageW(m.control, BM_GETSTATE, 0, 0);
  const bool disabled = (GetWindowLongPtrW(m.control, GWL_STYLE) & WS_DISABLED) != 0;
  UINT state = 0;
  if (button & BST_PUSHED) state |= ODS_SELECTED;
  if (button & BST_FOCUS) state |= ODS_FOCUS;
  if (disabled) state |= ODS_DISABLED;
  return state;
}

}  // namespace

// Every skinned button is painted here: its paint and a picture of it asked into a DC take the one path, the
// painter of its kind with the state it is in. Push and picture buttons are owner-drawn, so that their own
// procedure asks their parent's draw-item message (which reaches the same painters) for a press or a focus
// change; a paint does not go round through the parent, which under Wine cost more than the painter. A
// state change invalidates and leaves the drawing to the paint.
bool ButtonMessage(const ControlMessage& m, LRESULT* result) {
  ButtonRecord* r = RecordOf(m);
  if (!r) return false;
  const bool selfPainted = r->kind == kRadioButton || r->kind == kCheckBox;
  switch (m.msg) {
    case WM_MOVE:
      InvalidateRect(m.control, nullptr, TRUE);
      return false;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      r->focused = m.msg == WM_SETFOCUS;
      if (!selfPainted) return false;
      *result = QuietFocusChange(m, r->kind) ? TakeStateQuietly(m) : PassOnAndInvalidate(m);
      return true;
    case WM_SETTEXT:
      r->caption = m.lParam ? reinterpret_cast<const wchar_t*>(m.lParam) : L"";
      if (!selfPainted) return false;
      *result = TakeStateQuietly(m);
      return true;
    case WM_PAINT:
    case WM_PRINTCLIENT: {
      RECT rect{};
      GetClientRect(m.control, &rect);
      const UINT state = PaintState(m, *r);
      if (m.msg == WM_PRINTCLIENT) {
        PaintButtonInto(*r, reinterpret_cast<HDC>(m.wParam), state, rect);
        *result = 0;
        return true;
      }
      const ButtonPaintDc dc(m.control);
      if (dc.Get()) PaintButtonInto(*r, dc.Get(), state, rect);
      *result = 0;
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
    case BM_SETCHECK:
    case BM_SETSTATE:
      if (!selfPainted) return false;
      *result = TakeStateQuietly(m);
      return true;
    case WM_ENABLE:
      // Every kind's own procedure draws at once here, an owner-drawn one through its parent's draw-item
      // message for the whole button.
      *result = TakeStateQuietly(m);
      return true;
    case WM_LBUTTONDOWN:
      // A press ends the hover look, which comes back with the next move over the button.
      r->hot = false;
      if (!selfPainted) return false;
      *result = PassOnAndInvalidate(m);
      return true;
    case WM_KEYDOWN:
      if (m.wParam != VK_SPACE || !selfPainted) return false;
      *result = PassOnAndInvalidate(m);
      return true;
    case WM_LBUTTONUP:
      r->hot = false;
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
  if (!r || r->hot == hot) return;
  r->hot = hot;
  InvalidateRect(m.control, nullptr, FALSE);
}

}  // namespace skin::controls
