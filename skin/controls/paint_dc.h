#pragma once
// The device contexts the control procedures hand their painters. A painter draws the control's window
// rectangle with its top-left corner at the DC's origin, so one painter serves the non-client paint (a
// window DC), the paint message (BeginPaint's DC) and a picture asked into a DC (WM_PRINTCLIENT), the last
// two placed by WindowOrigin.
#include <windows.h>

namespace skin::controls {

// The control's window DC for the length of a paint.
class WindowDc {
 public:
  explicit WindowDc(HWND window) : window_(window), dc_(GetWindowDC(window)) {}
  ~WindowDc() {
    if (dc_) ReleaseDC(window_, dc_);
  }
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  HDC Get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// Moves the origin of a DC of the control's client area to the control window's top-left corner (up and
// left by the control's border, where it has one), and back when it goes.
class WindowOrigin {
 public:
  WindowOrigin(HDC dc, HWND window) : dc_(dc) {
    RECT rect{};
    GetWindowRect(window, &rect);
    POINT client{0, 0};
    ClientToScreen(window, &client);
    OffsetViewportOrgEx(dc_, rect.left - client.x, rect.top - client.y, &previous_);
  }
  ~WindowOrigin() { SetViewportOrgEx(dc_, previous_.x, previous_.y, nullptr); }
  WindowOrigin(const WindowOrigin&) = delete;
  WindowOrigin& operator=(const WindowOrigin&) = delete;

 private:
  HDC dc_;
  POINT previous_{};
};

}  // namespace skin::controls
