#include "app/shell/edge_docking.h"

#include <algorithm>

namespace shell {
namespace {

// Both rectangles include their right and bottom bounds: a mouse on the column just past the window still
// counts as over it. Sums are taken wide so that no window place, however odd, overflows.
bool Within(int value, int low, long long extent) {
  return low <= value && static_cast<long long>(value) <= low + extent;
}

bool MouseOverWindow(const WindowBox& main, ScreenPoint mouse) {
  return Within(mouse.x, main.left, main.width) && Within(mouse.y, main.top, main.height);
}

bool MouseInHoverArea(const WindowBox& main, ScreenPoint mouse, const DockingScreen& screen) {
  if (Within(mouse.x, main.left, kHoverWidth) && Within(mouse.y, main.top, kHoverHeight)) return true;
  // The strip left on the screen. For a 594 x 360 window it lies inside the fixed area already; a taller
  // window hidden at the top would otherwise have its whole hover area above the screen.
  const long long bottom = static_cast<long long>(main.top) + main.height;
  if (IsHiddenAtTop(main, screen) && Within(mouse.x, main.left, kHoverWidth) && bottom - 1 <= mouse.y &&
      mouse.y <= bottom)
    return true;
  if (IsHiddenAtRight(main, screen) && Within(mouse.x, main.left, kHoverWidth) &&
      Within(mouse.y, main.top, main.height))
    return true;
  return false;
}

bool ReachesRightEdge(const WindowBox& main, const DockingScreen& screen) {
  return static_cast<long long>(main.left) + main.width >= screen.right;
}

// Whether the spans [a0, a1) and [b0, b1) share a pixel.
bool Overlap(long long a0, long long a1, long long b0, long long b1) { return a0 < b1 && b0 < a1; }

long long CoveredArea(const WindowBox& main, const ScreenRect& monitor) {
  const long long left = std::max<long long>(main.left, monitor.left);
  const long long right = std::min<long long>(static_cast<long long>(main.left) + main.width, monitor.right);
  const long long top = std::max<long long>(main.top, monitor.top);
  const long long bottom =
      std::min<long long>(static_cast<long long>(main.top) + main.height, monitor.bottom);
  return right > left && bottom > top ? (right - left) * (bottom - top) : 0;
}

// `monitor` as a docking screen for `main`: where the desktop goes on beyond its top, over some of the
// window's columns, or beyond its right, beside some of the window's rows, that edge is none of the
// desktop's.
DockingScreen EdgesOf(const ScreenRect& monitor, const WindowBox& main,
                      std::span<const ScreenRect> monitors) {
  DockingScreen screen{monitor.top, monitor.right, true, true};
  const long long left = main.left, right = static_cast<long long>(main.left) + main.width;
  const long long top = main.top, bottom = static_cast<long long>(main.top) + main.height;
  for (const ScreenRect& other : monitors) {
    if (other.top < monitor.top && monitor.top <= other.bottom &&
        Overlap(left, right, other.left, other.right))
      screen.topIsDesktopEdge = false;
    if (other.left <= monitor.right && monitor.right < other.right &&
        Overlap(top, bottom, other.top, other.bottom))
      screen.rightIsDesktopEdge = false;
  }
  return screen;
}

}  // namespace

DockingScreen ScreenOfWindow(const WindowBox& main, std::span<const ScreenRect> monitors) {
  if (monitors.empty()) return {0, 0, false, false};
  // A window tucked away shows one row or column on its monitor, and covers little or nothing of it.
  for (const ScreenRect& monitor : monitors) {
    const DockingScreen screen = EdgesOf(monitor, main, monitors);
    if (IsHiddenAtTop(main, screen) &&
        Overlap(main.left, static_cast<long long>(main.left) + main.width, monitor.left, monitor.right))
      return screen;
    if (IsHiddenAtRight(main, screen) &&
        Overlap(main.top, static_cast<long long>(main.top) + main.height, monitor.top, monitor.bottom))
      return screen;
  }
  const ScreenRect* chosen = &monitors.front();
  long long most = 0;
  for (const ScreenRect& monitor : monitors) {
    const long long area = CoveredArea(main, monitor);
    if (area > most) {
      most = area;
      chosen = &monitor;
    }
  }
  return EdgesOf(*chosen, main, monitors);
}

bool IsHiddenAtTop(const WindowBox& main, const DockingScreen& screen) {
  return screen.topIsDesktopEdge &&
         static_cast<long long>(main.top) == static_cast<long long>(screen.top) + 1 - main.height;
}

bool IsHiddenAtRight(const WindowBox& main, const DockingScreen& screen) {
  return screen.rightIsDesktopEdge &&
         static_cast<long long>(main.left) == static_cast<long long>(screen.right) - 1;
}

ScreenPoint SideBarPlace(const WindowBox& main) {
  return {main.left + kSideBarOffsetX, main.top + kSideBarOffsetY};
}

bool SideBarPlaceAfterMove(const WindowBox& main, const DockingScreen& screen, ScreenPoint* place) {
  if (!ReachesRightEdge(main, screen)) return false;
  if (place) *place = SideBarPlace(main);
  return true;
}

int LeftAfterSideBarClick(const WindowBox& main, const DockingScreen& screen) {
  return screen.right - main.width;
}

DockingStep EdgeDockingTick(const DockingInput& input) {
  DockingStep step;
  if (input.mainMaximised) return step;
  WindowBox main = input.main;
  auto moveTo = [&](int left, int top) {
    main.left = left;
    main.top = top;
    step.moveMain = true;
    step.mainLeft = left;
    step.mainTop = top;
  };

  const DockingScreen& screen = input.screen;
  // Leaving, only across an edge of the desktop.
  if (!MouseOverWindow(main, input.mouse)) {
    if (main.top == screen.top && screen.topIsDesktopEdge) moveTo(main.left, screen.top + 1 - main.height);
    if (ReachesRightEdge(main, screen) && screen.rightIsDesktopEdge) {
      moveTo(screen.right - 1, main.top);
      step.sideBarShown = input.mainVisible ? Change::kSet : Change::kClear;
      step.sideBarTopmost = true;
    }
    step.mainTopmost = Change::kClear;
  }

  // Coming back, judged on the window as leaving left it.
  if (MouseInHoverArea(main, input.mouse, screen)) {
    if (IsHiddenAtTop(main, screen)) {
      moveTo(main.left, screen.top);
      step.mainTopmost = Change::kSet;
    }
    if (IsHiddenAtRight(main, screen)) {
      moveTo(screen.right - main.width, main.top);
      step.mainTopmost = Change::kSet;
    }
    step.sideBarShown = Change::kClear;
  }
  return step;
}

}  // namespace shell
