// The procedure of every attached window: its size and paint, the caption buttons' hover glow, press and
// click, moving and sizing by the drawn border, and the control-colour and draw-item messages of its
// controls. What a window is given (attach, caption buttons, status panes) is frame.cpp.
#include <windows.h>
#include <windowsx.h>

#include "platform/window_subclass.h"
#include "skin/controls/attach.h"
#include "skin/controls/button_painters.h"
#include "skin/controls/canvas.h"
#include "skin/controls/properties.h"
#include "skin/controls/release.h"
#include "skin/frame.h"
#include "skin/painting.h"
#include "skin/skin_object.h"

namespace skin {
namespace {

constexpr UINT kHoverTime = 1;

// Whether the program is the active application, as the frame procedures last heard it (GUI thread only).
bool& ApplicationActive() {
  static bool active = true;
  return active;
}

int TaskBarHeight() {
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const int screen = GetSystemMetrics(SM_CYSCREEN);
  const int height = screen - (work.bottom - work.top);
  return height > 0 ? height : 0;
}

LPCWSTR CursorFor(SizingCursor cursor) {
  switch (cursor) {
    case SizingCursor::WestEast:
      return IDC_SIZEWE;
    case SizingCursor::NorthSouth:
      return IDC_SIZENS;
    case SizingCursor::NorthWestSouthEast:
      return IDC_SIZENWSE;
    case SizingCursor::NorthEastSouthWest:
      return IDC_SIZENESW;
    default:
      return nullptr;
  }
}

bool InButtonStrip(const SkinnedWindow& w, int x, int y) {
  return x >= w.strip.x && x <= w.strip.x + w.strip.width && y >= w.strip.y &&
         y <= w.strip.y + w.strip.height;
}

// Draws caption button `button` of window `number` with the given glow into the window's picture, shown by
// the paint it asks for.
void DrawGlowStep(SkinObject& skin, int number, int button, int alpha) {
  SkinnedWindow* w = skin.Window(number);
  if (!w || !w->mem.surface) return;
  Gdiplus::Graphics graphics(w->mem.surface.get());
  skin.DrawCaptionButton(number, button, graphics, /*drawOnly=*/false, /*pressed=*/false, alpha);
}

}  // namespace

void SkinObject::OnCaptionButtonClick(int number, int button) {
  SkinnedWindow* w = Window(number);
  if (!w || button < 1 || button > static_cast<int>(w->captionButtons.size())) return;
  HWND hwnd = w->hwnd;
  const CaptionButton& b = w->captionButtons[static_cast<size_t>(button - 1)];
  switch (b.box.command) {
    case kCommandClose:
      SendMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
    case kCommandMaximize:
      w->needsRepaint = true;
      if (w->maximized) {
        w->maximized = false;
        SendMessageW(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
      } else {
        w->maximized = true;
        SendMessageW(hwnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
      }
      break;
    case kCommandMinimize:
      w->minimized = true;
      SendMessageW(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
      break;
    case kCommandMainMenu:
      if (w->mainMenuHandler) {
        Callback handler = w->mainMenuHandler;
        handler();
      }
      break;
    case kCommandCustom:
      if (b.callback) {
        Callback handler = b.callback;
        handler();
      }
      break;
    default:
      break;
  }
}

void SkinObject::BeginMoveOrSize(int number, POINT mouse, const RECT& client) {
  SkinnedWindow* w = Window(number);
  if (!w || !w->captionEnabled || InButtonStrip(*w, mouse.x, mouse.y)) return;
  HWND hwnd = w->hwnd;
  if (w->sizable) {
    SizingZone zone = FindSizingZone(mouse.x, mouse.y, client.right, client.bottom, frameInset_);
    if (zone.systemCommand) {
      ReleaseCapture();
      SendMessageW(hwnd, WM_SYSCOMMAND, static_cast<WPARAM>(zone.systemCommand), 0);
      return;
    }
  }
  if (mouse.y <= w->captionHeight) {
    POINT screen = mouse;
    ClientToScreen(hwnd, &screen);
    ReleaseCapture();
    SendMessageW(hwnd, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(screen.x, screen.y));
  }
}

void SkinObject::UpdateSizingCursor(int number, POINT mouse, const RECT& client) {
  SkinnedWindow* w = Window(number);
  if (!w || !w->sizable || !w->captionEnabled) return;
  SizingZone zone = FindSizingZone(mouse.x, mouse.y, client.right, client.bottom, frameInset_);
  if (LPCWSTR cursor = CursorFor(zone.cursor)) SetCursor(LoadCursorW(nullptr, cursor));
}

LRESULT CALLBACK SkinObject::FrameWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                             DWORD_PTR refData) {
  auto passOn = [&] { return platform::DefSubclass(hwnd, msg, wParam, lParam); };
  if (!SkinExists()) return passOn();
  SkinObject& skin = Skin();
  // The frame's link holds the window's record, as its record link does, and leaves the chain with it.
  SkinnedWindow* w = reinterpret_cast<SkinnedWindow*>(refData);
  const int number = skin.NumberOf(w);
  if (!w || !number) return passOn();
  auto draw = [&skin, number](int button, int alpha) { DrawGlowStep(skin, number, button, alpha); };

  switch (msg) {
    case WM_SIZE:
      w->glow.Reset();
      // Every size change, the first after the attach too, draws the whole window again: the system asks a
      // grown window to paint only what it gained (the old border and caption buttons would stay inside the
      // larger window), and a window that only shrinks (a restore from maximised) not at all.
      w->needsRepaint = true;
      if (wParam != SIZE_MINIMIZED) InvalidateRect(hwnd, nullptr, FALSE);
      skin.LayoutDockedChildren(number);
      // The region follows the size at once, not at the next paint, which a busy machine can hold back
      // while the window already shows square corners.
      if (wParam != SIZE_MINIMIZED) skin.EnsureWindowRegion(number);
      break;
    case WM_SETTEXT:
      if (w->showTitle && w->captionEnabled && w->mem.surface && lParam) {
        const std::wstring text(reinterpret_cast<const wchar_t*>(lParam));
        Gdiplus::Graphics graphics(w->mem.surface.get());
        skin.DrawTitle(number, graphics, /*drawOnly=*/false, &text);
      }
      break;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (!w->minimized) {
        // A picture of another size than the window is stale too, whatever the flag says.
        const SIZE size = ClientSize(hwnd);
        if (w->needsRepaint || w->mem.width != size.cx || w->mem.height != size.cy) {
          skin.RenderWindow(number, dc, /*present=*/true);
          w->needsRepaint = false;
        } else {
          // The picture is current: the paint copies what it was asked for (a glow tick's button) as it is.
          skin.PresentWindow(number, dc, &ps.rcPaint);
        }
      }
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_QUERYOPEN:
      w->minimized = false;
      break;
    case WM_ERASEBKGND:
      SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
      return 1;
    case WM_SHOWWINDOW:
      if (wParam) {
        // A window sized while hidden, or before it was attached, has its rounded corners before it shows.
        skin.EnsureWindowRegion(number);
        if (w->minimized) {
          w->minimized = false;
        } else {
          w->needsRepaint = true;  // rendered by the paint that follows the showing
        }
      }
      break;
    case WM_ACTIVATEAPP:
      // Every top-level window of the program hears of the switch, hidden ones too; the application lost
      // activation once, so its notice runs once.
      if (wParam) {
        ApplicationActive() = true;
      } else if (ApplicationActive()) {
        ApplicationActive() = false;
        if (skin.onApplicationDeactivated) {
          Callback handler = skin.onApplicationDeactivated;
          handler();
        }
      }
      break;
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
      info->ptMinTrackSize = POINT{w->minTrackWidth, w->minTrackHeight};
      const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
      const int maximizedHeight = GetSystemMetrics(SM_CYSCREEN) - TaskBarHeight();
      info->ptMaxTrackSize =
          w->maximized ? POINT{screenWidth, maximizedHeight} : POINT{w->maxTrackWidth, w->maxTrackHeight};
      // A maximised window leaves the task bar visible.
      info->ptMaxPosition = POINT{0, 0};
      info->ptMaxSize = POINT{screenWidth, maximizedHeight};
      LRESULT result = passOn();
      info->ptMinTrackSize = POINT{w->minTrackWidth, w->minTrackHeight};
      return result;
    }
    case WM_WINDOWPOSCHANGED: {
      const SIZE size = ClientSize(hwnd);
      const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
      if (w->showMaximize && size.cx == screenWidth && size.cy == screenHeight) {
        w->maximized = true;
        SetWindowPos(hwnd, nullptr, 0, 0, screenWidth, screenHeight - TaskBarHeight(),
                     SWP_NOZORDER | SWP_NOACTIVATE);
      }
      skin.LayoutCaptionButtons(number);
      if (w->statusHeight > 0) skin.LayoutStatusBar(number);
      break;
    }
    case WM_NCDESTROY: {
      KillTimer(hwnd, reinterpret_cast<UINT_PTR>(hwnd));
      controls::ReleaseWindowSkin(hwnd);
      const LRESULT result = passOn();
      prop::Forget(hwnd);
      return result;
    }
    case WM_COMMAND: {
      const auto& state = skin.state_;
      auto control = reinterpret_cast<HWND>(lParam);
      if (state.skinControls && state.transparentControls && control) {
        const UINT code = HIWORD(wParam);
        bool repaint = false;
        if (HasClass(control, L"Edit")) {
          repaint = code == 0x602 || code == 0x601 || code == 0x300 || code == 0x400;
        } else if (HasClass(control, L"ListBox")) {
          repaint = code == 1 || code == 3;
        } else if (HasClass(control, L"ComboBox")) {
          repaint = code == 4 || code == 1;
        }
        if (repaint) InvalidateRect(control, nullptr, TRUE);
      }
      break;
    }
    case WM_SYSCOMMAND:
      switch (wParam & 0xFFF0) {
        case SC_MAXIMIZE:
          w->maximized = true;
          w->needsRepaint = true;
          break;
        case SC_RESTORE:
          w->needsRepaint = true;
          if (!IsIconic(hwnd)) w->maximized = false;
          w->minimized = false;
          break;
        case SC_MINIMIZE:
          w->needsRepaint = true;
          w->minimized = true;
          break;
        default:
          break;
      }
      break;
    case WM_TIMER:
      if (wParam == reinterpret_cast<UINT_PTR>(hwnd)) {
        if (w->glow.OnTick(draw)) KillTimer(hwnd, wParam);
        return 0;
      }
      break;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX: {
      LRESULT brush = 0;
      if (controls::AnswerControlColour(msg, wParam, lParam, &brush)) return brush;
      break;
    }
    case WM_DRAWITEM:
      if (lParam && controls::OnDrawItem(number, *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)))
        return TRUE;
      break;
    case WM_MOUSEMOVE: {
      const POINT mouse{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if (!w->glow.MouseInside()) {
        TRACKMOUSEEVENT track{sizeof(track), TME_HOVER | TME_LEAVE, hwnd, kHoverTime};
        TrackMouseEvent(&track);
      }
      const int hit = skin.HitTestCaptionButton(number, mouse.x, mouse.y);
      skin.hotButton_ = hit;
      if (w->captionEnabled) {
        const bool overStrip = OverButtonStrip(w->strip, mouse.x, mouse.y);
        if (w->glow.OnMouseMove(true, overStrip, hit, draw)) {
          SetTimer(hwnd, reinterpret_cast<UINT_PTR>(hwnd), CaptionGlow::kTickMs, nullptr);
        }
      }
      if (!w->maximized) {
        RECT client{};
        GetClientRect(hwnd, &client);
        skin.UpdateSizingCursor(number, mouse, client);
      }
      break;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      const POINT mouse{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      const int hit = skin.HitTestCaptionButton(number, mouse.x, mouse.y);
      if (msg == WM_LBUTTONDBLCLK && hit == 0) {
        // A double click on the caption maximises or restores a sizable window that has the button.
        if (w->captionEnabled && mouse.y <= w->captionHeight && w->sizable) {
          if (int button = skin.FindMaximizeButton(number)) skin.OnCaptionButtonClick(number, button);
        }
        break;
      }
      w->glow.OnButtonDown();
      w->pressedButton = 0;
      if (!w->captionEnabled) break;
      if (!w->maximized && !w->minimized) {
        RECT client{};
        GetClientRect(hwnd, &client);
        skin.BeginMoveOrSize(number, mouse, client);
        // The move or size loop may have ended with the window gone or renumbered.
        if (skin.Window(number) != w) return 0;
      }
      skin.hotButton_ = hit;
      if (hit >= 1 && w->mem.surface) {
        w->pressedButton = hit;
        SetCapture(hwnd);
        Gdiplus::Graphics graphics(w->mem.surface.get());
        skin.DrawCaptionButton(number, hit, graphics, /*drawOnly=*/false, /*pressed=*/true, 0);
      }
      break;
    }
    case WM_LBUTTONUP: {
      const POINT mouse{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      const int hit = skin.HitTestCaptionButton(number, mouse.x, mouse.y);
      const int pressed = w->pressedButton;
      w->pressedButton = 0;
      if (pressed && GetCapture() == hwnd) ReleaseCapture();
      skin.hotButton_ = hit;
      if (pressed && w->mem.surface) {
        // Back to the hover look (or the plain one when the mouse was released elsewhere).
        Gdiplus::Graphics graphics(w->mem.surface.get());
        skin.DrawCaptionButton(number, pressed, graphics, /*drawOnly=*/false, /*pressed=*/false,
                               hit == pressed ? CaptionGlow::kSteps * CaptionGlow::kAlphaStep : 0);
      }
      // A button acts only when it was both pressed and released on.
      if (w->captionEnabled && hit >= 1 && hit == pressed) {
        LRESULT result = passOn();
        skin.OnCaptionButtonClick(number, hit);
        return result;
      }
      break;
    }
    case WM_MOUSEHOVER:
      w->glow.OnMouseHover();
      break;
    case WM_MOUSELEAVE:
      w->glow.OnMouseLeave(w->captionEnabled, draw);
      break;
    default:
      break;
  }
  return passOn();
}

}  // namespace skin
