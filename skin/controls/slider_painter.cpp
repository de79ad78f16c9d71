// The slider's look. Described along a horizontal slider; a vertical one is drawn with the same steps under a
// transform that exchanges x and y.
#include <windows.h>
#include <commctrl.h>

#include <utility>

#include "skin/controls/canvas.h"
#include "skin/painting.h"
#include "skin/controls/range_geometry.h"
#include "skin/controls/range_painters.h"
#include "skin/skin_object.h"

namespace skin::controls {
namespace {

using Gdiplus::PointF;
using Gdiplus::RectF;

LRESULT Ask(HWND control, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) {
  return SendMessageW(control, msg, wParam, lParam);
}

}  // namespace

void PaintSlider(const SliderRecord& r, bool hovered, HDC dc) {
  HWND slider = r.control;
  if (!dc || !IsWindow(slider)) return;
  const SIZE size = WindowSize(slider);
  HDC canvas = CreateControlCanvas(slider, RECT{0, 0, size.cx, size.cy});
  if (!canvas) return;
  {
    const SkinState& state = Skin().State();
    const long long position = static_cast<LONG>(Ask(slider, TBM_GETPOS));
    const long long low = static_cast<LONG>(Ask(slider, TBM_GETRANGEMIN));
    const long long high = static_cast<LONG>(Ask(slider, TBM_GETRANGEMAX));
    RECT channel{}, thumb{};
    Ask(slider, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    Ask(slider, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));

    Gdiplus::Graphics g(canvas);
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    // Along and across the channel.
    float length = static_cast<float>(size.cx), thickness = static_cast<float>(size.cy);
    int cl = channel.left, cr = channel.right, ct = channel.top, cb = channel.bottom, thumbStart = thumb.left;
    if (r.vertical) {
      Gdiplus::Matrix swap(0, 1, 1, 0, 0, 0);
      g.SetTransform(&swap);
      std::swap(length, thickness);
      cl = channel.top, cr = channel.bottom, ct = channel.left, cb = channel.right;
      thumbStart = thumb.top;
    }

    if (state.sliderOption) {
      StrokeRounded(g, 0, 0, length - 1, thickness - 1, 5, WithAlpha(kBlack, 30));
      Gdiplus::GraphicsPath panel;
      AddRoundedRect(panel, 1, 1, length - 2, thickness - 2, 3);
      FillGradient(g, panel, PointF(0, 0), PointF(0, thickness - 1), WithAlpha(kWhite, 160),
                   WithAlpha(kBlack, 30));
    }

    RectF bar(static_cast<float>(cl), static_cast<float>(ct), static_cast<float>(cr - cl),
              static_cast<float>(cb - ct));
    if (r.selectionRange) bar = RectF(bar.X, static_cast<float>(ct + (cb - ct - 4) / 2), bar.Width, 4);
    const float barTop = bar.Y;
    {
      Gdiplus::GraphicsPath path;
      AddRoundedRect(path, bar.X, bar.Y, bar.Width, bar.Height, 1);
      FillGradient(g, path, PointF(bar.X, barTop), PointF(bar.X, barTop + bar.Height), WithAlpha(kBlack, 50),
                   WithAlpha(kBlack, 30));
    }

    const bool atMaximum = position == high;
    const ThumbCircle circle = SliderThumb(thumbStart, barTop, hovered, r.tickPlacement, atMaximum);
    {
      Gdiplus::GraphicsPath path;
      path.AddEllipse(circle.along, circle.across, circle.diameter, circle.diameter);
      Gdiplus::SolidBrush white(WithAlpha(kWhite, 255));
      g.FillPath(&white, &path);
      FillGradient(g, path, PointF(static_cast<float>(thumbStart), circle.across),
                   PointF(static_cast<float>(thumbStart), circle.across + bar.Height), WithAlpha(kWhite, 0),
                   WithAlpha(kBlack, 90));
      Gdiplus::Pen pen(WithAlpha(kBlack, 50), 1.0f);
      g.DrawPath(&pen, &path);
    }

    if (r.selectionRange) {
      const long long start = static_cast<LONG>(Ask(slider, TBM_GETSELSTART));
      const long long end = static_cast<LONG>(Ask(slider, TBM_GETSELEND));
      const int selected = SelectionLength(start, end, low, high, cr - cl);
      if (selected > 0) {
        const int from = cl + FilledLength(start, low, high, cr - cl) - 1;
        Gdiplus::Pen pen(WithAlpha(kWhite, 160), 1.0f);
        g.DrawRectangle(&pen, RectF(static_cast<float>(from), barTop + 1, static_cast<float>(selected), 1));
      }
    }

    const float valueLength = static_cast<float>(thumbStart - cl - 1 + (atMaximum ? 10 : 0));
    if (valueLength > 0) {
      Gdiplus::Pen pen(WithAlpha(state.accentColor, 200), 1.0f);
      g.DrawRectangle(&pen, RectF(static_cast<float>(cl), barTop + 1, valueLength, 1));
    }
  }
  BitBlt(dc, 0, 0, size.cx, size.cy, canvas, 0, 0, SRCCOPY);
  ReleaseControlCanvas(canvas);
}

}  // namespace skin::controls
