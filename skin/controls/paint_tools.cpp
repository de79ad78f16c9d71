/*
 * Holds the last steps of painting a control: gradient fills, a rounded outline, the window's size
 * and the copy of the finished canvas to the screen or a given DC.
 */
#include "skin/controls/paint_tools.h"

#include "skin/controls/canvas.h"

namespace skin::controls {

void FillGradient(Gdiplus::Graphics& g, const Gdiplus::GraphicsPath& path, Gdiplus::PointF from,
                  Gdiplus::PointF to, Gdiplus::Color a, Gdiplus::Color b) {
  // A gradient needs two distinct points; a run of no length is a run of one pixel.
  if (from.X == to.X && from.Y == to.Y) to.Y += 1.0f;
  Gdiplus::LinearGradientBrush brush(from, to, a, b);
  brush.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
  g.FillPath(&brush, &path);
}

void FillGradientRect(Gdiplus::Graphics& g, const Gdiplus::RectF& rect, Gdiplus::PointF from,
                      Gdiplus::PointF to, Gdiplus::Color a, Gdiplus::Color b) {
  if (rect.Width <= 0 || rect.Height <= 0) return;
  // With both points at (3, 5), the run becomes (3, 5) to (3, 6).
  if (from.X == to.X && from.Y == to.Y) to.Y += 1.0f;
  Gdiplus::LinearGradientBrush brush(from, to, a, b);
  brush.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
  g.FillRectangle(&brush, rect);
}

void StrokeRounded(Gdiplus::Graphics& g, float x, float y, float width, float height, int radius,
                   Gdiplus::Color colour) {
  Gdiplus::GraphicsPath path;
  AddRoundedRect(path, x, y, width, height, radius);
  Gdiplus::Pen pen(colour, 1.0f);
  g.DrawPath(&pen, &path);
}

SIZE WindowSize(HWND window) {
  RECT rc{};
  // The whole window counts, frame included; a failed call leaves the zeroed rectangle and gives 0
  // x 0.
  GetWindowRect(window, &rc);
  return SIZE{rc.right - rc.left, rc.bottom - rc.top};
}

void PresentCanvas(HWND control, HDC canvas, int width, int height, HDC target) {
  if (!canvas) return;
  if (target) {
    BitBlt(target, 0, 0, width, height, canvas, 0, 0, SRCCOPY);
    return;
  }
  // The window DC starts at the window's corner, not the client area's, which matches WindowSize.
  // Nothing is flushed here, so a GDI+ graphics on the canvas must be finished first, as
  // PaintProgress does by closing its scope.
  if (HDC dc = GetWindowDC(control)) {
    BitBlt(dc, 0, 0, width, height, canvas, 0, 0, SRCCOPY);
    ReleaseDC(control, dc);
  }
}

}  // namespace skin::controls
