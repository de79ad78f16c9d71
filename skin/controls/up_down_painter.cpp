// The up-down control's look: two rounded halves, the one under the mouse in the accent colour, each with
// its arrow. The arrows (7 x 4, or 4 x 7 for a horizontal control) are drawn as small triangles.
#include "skin/controls/canvas.h"
#include "skin/painting.h"
#include "skin/controls/range_geometry.h"
#include "skin/controls/range_painters.h"
#include "skin/skin_object.h"

namespace skin::controls {
namespace {

using Gdiplus::PointF;

// PaintUpDown picks the value from the orientation and the half: half 0 gets Left or Up, half 1
// gets Right or Down.
enum class Arrow { Up, Down, Left, Right };

// A solid arrow of 7 x 4 pixels (up, down) or 4 x 7 (left, right) centred in the box.
void DrawArrow(Gdiplus::Graphics& g, Arrow arrow, float x, float y, float width, float height) {
  const bool across = arrow == Arrow::Left || arrow == Arrow::Right;
  const float aw = across ? 4.0f : 7.0f, ah = across ? 7.0f : 4.0f;
  // The cast through int drops the fraction, so the arrow starts a whole number of pixels from the
  // box's edge. In a box 16 wide the 7-pixel arrow is offset by 4, not 4.5.
  const float left = x + static_cast<float>(static_cast<int>((width - aw) / 2));
  const float top = y + static_cast<float>(static_cast<int>((height - ah) / 2));
  PointF points[3];
  // In each case the first two points are the ends of the flat base and the third is the tip,
  // halfway along the other side.
  switch (arrow) {
    case Arrow::Up:
      points[0] = PointF(left, top + ah), points[1] = PointF(left + aw, top + ah);
      points[2] = PointF(left + aw / 2, top);
      break;
    case Arrow::Down:
      points[0] = PointF(left, top), points[1] = PointF(left + aw, top),
      points[2] = PointF(left + aw / 2, top + ah);
      break;
    case Arrow::Left:
      points[0] = PointF(left + aw, top), points[1] = PointF(left + aw, top + ah);
      points[2] = PointF(left, top + ah / 2);
      break;
    case Arrow::Right:
      points[0] = PointF(left, top), points[1] = PointF(left, top + ah),
      points[2] = PointF(left + aw, top + ah / 2);
      break;
  }
  Gdiplus::SolidBrush brush(WithAlpha(0x404040, 255));
  g.FillPolygon(&brush, points, 3);
}

}  // namespace

// Draws the whole control on an off-screen canvas and copies it to `dc` in one step, so no
// half-drawn state reaches the screen. Nothing is painted without a DC, a live window or a canvas.
void PaintUpDown(const UpDownRecord& r, const UpDownLook& look, HDC dc) {
  HWND control = r.control;
  if (!dc || !IsWindow(control)) return;
  const bool hovered = look.hovered, pressed = look.pressed;
  const POINT mouse = look.mouse;
  const SIZE size = WindowSize(control);
  const int width = size.cx, height = size.cy;
  HDC canvas = CreateControlCanvas(control, RECT{0, 0, width, height});
  if (!canvas) return;
  {
    const Colour accent = Skin().State().accentColor;
    const bool horizontal = r.orientation == 1;
    // This Graphics must be gone before the canvas is copied and released below, because GDI+ may
    // still hold queued drawing until then; the inner scope sees to that.
    Gdiplus::Graphics g(canvas);
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    {
      Gdiplus::GraphicsPath all;
      AddRoundedRect(all, 0, 0, w, h, 3);
      Gdiplus::SolidBrush veil(WithAlpha(kWhite, 160));
      g.FillPath(&veil, &all);
    }
    // -1 matches neither half, so both are drawn in their idle colours. A press counts even
    // without hover, and the mouse position then decides the half.
    const int active = (hovered || pressed) ? UpDownHalf(mouse.x, mouse.y, width, height, horizontal) : -1;
    for (int half = 0; half < 2; ++half) {
      float x, y, hw, hh;
      if (horizontal) {
        // A half is one pixel short so that its 1-pixel outline stays off its neighbour. With a
        // width of 40 the halves start at 0 and 20 and are 19 wide, so their outlines run from 0
        // to 19 and from 20 to 39.
        hw = static_cast<float>(width / 2 - 1), hh = h - 1;
        x = half == 0 ? 0 : static_cast<float>(width / 2), y = 0;
      } else {
        hw = w - 1, hh = static_cast<float>(height / 2 - 1);
        x = 0, y = half == 0 ? 0 : static_cast<float>(height / 2);
      }
      Gdiplus::GraphicsPath path;
      AddRoundedRect(path, x, y, hw, hh, 3);
      // Across the half, along its short side.
      const PointF from(x, y), to = horizontal ? PointF(x + hw, y) : PointF(x, y + hh);
      Gdiplus::Color pen, a, b;
      if (half == active) {
        pen = WithAlpha(accent, 200);
        // A press turns the hover gradient round: hover runs from white to the accent, pressed
        // from the accent to white.
        a = pressed ? WithAlpha(accent, 100) : WithAlpha(kWhite, 100);
        b = pressed ? WithAlpha(kWhite, 150) : WithAlpha(accent, 150);
      } else {
        pen = WithAlpha(kBlack, 100);
        a = (!horizontal && half == 0) ? WithAlpha(kWhite, 60) : WithAlpha(kWhite, 20);
        b = WithAlpha(accent, 100);
      }
      FillGradient(g, path, from, to, a, b);
      Gdiplus::Pen outline(pen, 1.0f);
      g.DrawPath(&outline, &path);
      const Arrow arrow =
          horizontal ? (half == 0 ? Arrow::Left : Arrow::Right) : (half == 0 ? Arrow::Up : Arrow::Down);
      DrawArrow(g, arrow, x, y, hw, hh);
    }
  }
  BitBlt(dc, 0, 0, width, height, canvas, 0, 0, SRCCOPY);
  ReleaseControlCanvas(canvas);
}

}  // namespace skin::controls
