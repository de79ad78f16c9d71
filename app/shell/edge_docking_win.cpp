#include "app/shell/edge_docking_win.h"

#include "app/shell/edge_docking.h"

#include <vector>

namespace shell {
namespace {

constexpr UINT kDockingPeriodMs = 100;
constexpr wchar_t kSideBarButton[] = L"按钮1";

WindowBox BoxOf(HWND window) {
  RECT rc{};
  GetWindowRect(window, &rc);
  return {rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top};
}

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  if (!GetMonitorInfoW(monitor, &info)) return TRUE;
  auto& monitors = *reinterpret_cast<std::vector<ScreenRect>*>(list);
  const ScreenRect rect{info.rcMonitor.left, info.rcMonitor.top, info.rcMonitor.right, info.rcMonitor.bottom};
  if (info.dwFlags & MONITORINFOF_PRIMARY) {
    monitors.insert(monitors.begin(), rect);
  } else {
    monitors.push_back(rect);
  }
  return TRUE;
}

// The monitors, primary first, as the system has them now. Read once and again only after the system says
// the displays changed: under Wine the list costs about 0.3 ms to read (the primary's width alone 0.13 ms),
// and the docking timer needs it ten times a second.
std::vector<ScreenRect>& Monitors() {
  static std::vector<ScreenRect> monitors;
  if (monitors.empty()) {
    EnumDisplayMonitors(nullptr, nullptr, &AddMonitor, reinterpret_cast<LPARAM>(&monitors));
    if (monitors.empty())
      monitors.push_back({0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
  }
  return monitors;
}

// The edges of the monitor the window is on now: the host may drag it from one monitor to another.
DockingScreen ScreenOf(HWND window) { return ScreenOfWindow(BoxOf(window), Monitors()); }

bool IsTopmost(HWND window) { return (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

void MoveSideBar(form::Form& sideBar, ScreenPoint place) {
  SetWindowPos(sideBar.Hwnd(), nullptr, place.x, place.y, kSideBarWidth, kSideBarHeight,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

// Main window position changed.
void FollowMainWindow(form::Form& main, form::Form& sideBar) {
  if (!main.IsLoaded() || !sideBar.IsLoaded()) return;
  ScreenPoint place;
  if (SideBarPlaceAfterMove(BoxOf(main.Hwnd()), ScreenOf(main.Hwnd()), &place)) MoveSideBar(sideBar, place);
}

// Moves the main window, keeping its size. The move raises the position-changed event, which normally moves
// the side bar; the rule is applied here once more because a move onto the same place raises nothing.
void MoveMainWindow(form::Form& main, form::Form& sideBar, int left, int top) {
  SetWindowPos(main.Hwnd(), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  FollowMainWindow(main, sideBar);
}

void OnTick(form::Form& main, form::Form& sideBar) {
  if (!main.IsLoaded() || !sideBar.IsLoaded()) return;
  POINT mouse{};
  GetCursorPos(&mouse);
  DockingInput input;
  input.main = BoxOf(main.Hwnd());
  input.mainVisible = IsWindowVisible(main.Hwnd()) != FALSE;
  input.mainMaximised = IsZoomed(main.Hwnd()) != FALSE;
  input.mouse = {mouse.x, mouse.y};
  input.screen = ScreenOf(main.Hwnd());

  DockingStep step = EdgeDockingTick(input);
  if (step.moveMain) MoveMainWindow(main, sideBar, step.mainLeft, step.mainTop);
  // In the order of the rules: a window coming back is raised before the side bar goes, and a window leaving
  // loses its always-on-top state after the side bar appears.
  if (step.mainTopmost == Change::kSet) main.SetTopmost(true);
  // The side bar appears beside a window the user is not using: it must not take the keyboard focus.
  if (step.sideBarShown == Change::kSet && !sideBar.IsVisible())
    ShowWindow(sideBar.Hwnd(), SW_SHOWNOACTIVATE);
  if (step.sideBarShown == Change::kClear && sideBar.IsVisible()) sideBar.Hide();
  // Raising an always-on-top window again every 100 ms would lift it over pop-up menus that happen to cover
  // it, so a window that already has the state is left alone.
  if (step.sideBarTopmost && !IsTopmost(sideBar.Hwnd())) sideBar.SetTopmost(true);
  if (step.mainTopmost == Change::kClear && IsTopmost(main.Hwnd())) main.SetTopmost(false);
}

void OnSideBarClick(form::Form& main, form::Form& sideBar) {
  if (!main.IsLoaded()) return;
  WindowBox box = BoxOf(main.Hwnd());
  MoveMainWindow(main, sideBar, LeftAfterSideBarClick(box, ScreenOf(main.Hwnd())), box.top);
}

}  // namespace

void PlaceSideBarBeside(form::Form& main, form::Form& sideBar) {
  if (!main.IsLoaded() || !sideBar.IsLoaded()) return;
  MoveSideBar(sideBar, SideBarPlace(BoxOf(main.Hwnd())));
}

void StartEdgeDocking(form::Form& main, form::Form& sideBar) {
  if (!main.IsLoaded() || !sideBar.IsLoaded()) return;
  // Taking WM_WINDOWPOSCHANGED over from the form: the default handling still has to run, since it is what
  // sends WM_MOVE and WM_SIZE.
  main.OnMessage(WM_WINDOWPOSCHANGED, [&main, &sideBar](WPARAM wParam, LPARAM lParam) -> LRESULT {
    LRESULT result = DefWindowProcW(main.Hwnd(), WM_WINDOWPOSCHANGED, wParam, lParam);
    const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
    // Showing, hiding and z-order changes come through here too; only a move or a resize counts.
    if (pos && (pos->flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE))
      FollowMainWindow(main, sideBar);
    return result;
  });
  // A monitor plugged in or out, or another arrangement of them.
  main.OnMessage(WM_DISPLAYCHANGE, [&main](WPARAM wParam, LPARAM lParam) -> LRESULT {
    Monitors().clear();
    return DefWindowProcW(main.Hwnd(), WM_DISPLAYCHANGE, wParam, lParam);
  });
  sideBar.OnClick(kSideBarButton, [&main, &sideBar] { OnSideBarClick(main, sideBar); });
  main.StartTimer(kDockingPeriodMs, [&main, &sideBar] { OnTick(main, sideBar); });
}

}  // namespace shell
