#include "platform/form_keyboard.h"

#include <memory>
#include <string>

#include "platform/window_subclass.h"

namespace form {
namespace {

// Distinct from the form layer's own subclass id, so both live on the same control.
constexpr UINT_PTR kEnterKeySubclassId = 0x4C58454E;
constexpr UINT_PTR kEscapeKeySubclassId = 0x4C584553;

bool IsEditBox(HWND control) {
  wchar_t cls[16] = {};
  GetClassNameW(control, cls, 16);
  return lstrcmpiW(cls, L"Edit") == 0;
}

struct EnterKey {
  Form* window;
  Handler handler;
};

LRESULT CALLBACK EnterKeyProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                              DWORD_PTR refData) {
  auto* enter = reinterpret_cast<EnterKey*>(refData);
  switch (msg) {
    case WM_KEYDOWN:
      if (wParam == VK_RETURN) {
        // A held key repeats: one press, one confirm. A confirm that hid the window ends the presses.
        const bool repeat = (lParam & (LPARAM{1} << 30)) != 0;
        if (!repeat) {
          Form* window = enter->window;
          Handler handler = enter->handler;
          window->Post([window, handler] {
            if (window->IsVisible() && handler) handler();
          });
        }
        return 0;
      }
      break;
    case WM_CHAR:
      // The character of Enter: a single-line box has no place for it and would only beep.
      if (wParam == L'\r') return 0;
      break;
    case WM_NCDESTROY:
      platform::RemoveSubclass(hwnd, &EnterKeyProc, id);
      delete enter;
      break;
    default:
      break;
  }
  return platform::DefSubclass(hwnd, msg, wParam, lParam);
}

// An open drop-down list takes Esc for itself: the key closes the list, not the window.
bool IsOpenDropDown(HWND control) {
  wchar_t cls[16] = {};
  GetClassNameW(control, cls, 16);
  return lstrcmpiW(cls, L"ComboBox") == 0 && SendMessageW(control, CB_GETDROPPEDSTATE, 0, 0);
}

LRESULT CALLBACK EscapeKeyProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                               DWORD_PTR window) {
  switch (msg) {
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE && !IsOpenDropDown(hwnd)) {
        // Posted: the control finishes its key before its window goes.
        PostMessageW(reinterpret_cast<HWND>(window), WM_CLOSE, 0, 0);
        return 0;
      }
      break;
    case WM_CHAR:
      // The character of Esc: an edit box would only beep at it.
      if (wParam == VK_ESCAPE && !IsOpenDropDown(hwnd)) return 0;
      break;
    case WM_NCDESTROY:
      platform::RemoveSubclass(hwnd, &EscapeKeyProc, id);
      break;
    default:
      break;
  }
  return platform::DefSubclass(hwnd, msg, wParam, lParam);
}

BOOL CALLBACK CloseOnEscapeFrom(HWND control, LPARAM window) {
  platform::SetSubclass(control, &EscapeKeyProc, kEscapeKeySubclassId, static_cast<DWORD_PTR>(window));
  return TRUE;
}

}  // namespace

void CloseOnEscape(Form& window) {
  HWND hwnd = window.Hwnd();
  if (!hwnd) return;
  // The key goes to whichever of them has the focus; the controls on tab pages are descendants too.
  CloseOnEscapeFrom(hwnd, reinterpret_cast<LPARAM>(hwnd));
  EnumChildWindows(hwnd, &CloseOnEscapeFrom, reinterpret_cast<LPARAM>(hwnd));
}

void KeepKeyboardFocus(Form& window, std::wstring_view firstControl) {
  // Shared by the two handlers: the control that gets the focus at the next activation.
  auto focus = std::make_shared<HWND>(nullptr);
  const std::wstring first(firstControl);
  window.OnMessage(WM_SHOWWINDOW, [&window, focus, first](WPARAM wParam, LPARAM lParam) {
    if (wParam) {
      HWND control = window.Control(first);
      *focus = control;
      if (control && IsEditBox(control)) SendMessageW(control, EM_SETSEL, 0, -1);
    }
    return DefWindowProcW(window.Hwnd(), WM_SHOWWINDOW, wParam, lParam);
  });
  window.OnMessage(WM_ACTIVATE, [&window, focus](WPARAM wParam, LPARAM lParam) -> LRESULT {
    HWND hwnd = window.Hwnd();
    if (LOWORD(wParam) == WA_INACTIVE) {
      HWND had = GetFocus();
      if (had && IsChild(hwnd, had)) *focus = had;
      return DefWindowProcW(hwnd, WM_ACTIVATE, wParam, lParam);
    }
    if (IsIconic(hwnd)) return 0;
    // What the default handling would do, with the control in place of the window itself.
    HWND control = *focus;
    SetFocus(control && IsChild(hwnd, control) && IsWindowVisible(control) ? control : hwnd);
    return 0;
  });
}

void OnEnterKey(Form& window, std::wstring_view control, Handler handler) {
  HWND hwnd = window.Control(control);
  if (!hwnd) return;
  auto* enter = new EnterKey{&window, std::move(handler)};
  if (!platform::SetSubclass(hwnd, &EnterKeyProc, kEnterKeySubclassId, reinterpret_cast<DWORD_PTR>(enter))) {
    delete enter;
  }
}

}  // namespace form
