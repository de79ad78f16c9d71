// The progress bar's look: a rounded translucent panel, and the filled part as a rounded accent bar.
#include <windows.h>
#include <commctrl.h>

#include "skin/controls/canvas.h"
#include "skin/painting.h"
#include "skin/controls/range_geometry.h"
#include "skin/controls/range_painters.h"
#include "skin/skin_object.h"

namespace skin::controls {

using Gdiplus::PointF;

void PaintProgress(const ProgressRecord& r, HDC dc) {
  HWND bar = r.control;
  if (!dc || !IsWindow(bar)) return;
  const SIZE size = WindowSize(bar);
  const int width = size.cx, height = size.cy;
  HDC canvas = CreateControlCanvas(bar, RECT{0, 0, width, height});
  if (!canvas) return;
  {
    const Colour accent = Skin().State().accentColor;
    Gdiplus::Graphics g(canvas);
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    StrokeRounded(g, 0, 0, w - 1, h - 1, 5, WithAlpha(kBlack, 50));
    Gdiplus::GraphicsPath panel;
    AddRoundedRect(panel, 1, 1, w - 2, h - 2, 1);
    FillGradient(g, panel, PointF(0, 0), r.vertical ? PointF(w - 1, 0) : PointF(0, h - 1),
                 WithAlpha(kWhite, 160), WithAlpha(kBlack, 30));

    PBRANGE range{};
    SendMessageW(bar, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
    const long long position = static_cast<LONG>(SendMessageW(bar, PBM_GETPOS, 0, 0));
    // The share of the range that is done, held to the bar: a range that does not start at 0 or a position
    // outside the range cannot draw past the bar, and an empty range draws nothing.
    const BarBox box = ProgressBarBox(position, range.iLow, range.iHigh, width, height, r.vertical);
    if (!box.Empty()) {
      const float x = static_cast<float>(box.x), y = static_cast<float>(box.y);
      const float bw = static_cast<float>(box.width), bh = static_cast<float>(box.height);
      Gdiplus::GraphicsPath filled;
      AddRoundedRect(filled, x + 1, y + 1, bw - 3, bh - 3, 3);
      FillGradient(g, filled, PointF(x, y), r.vertical ? PointF(x + bw - 1, y) : PointF(x, y + bh - 1),
                   WithAlpha(kWhite, 90), WithAlpha(accent, 255));
      Gdiplus::Pen pen(WithAlpha(accent, 150), 1.0f);
      g.DrawPath(&pen, &filled);
    }
  }
  BitBlt(dc, 0, 0, width, height, canvas, 0, 0, SRCCOPY);
  ReleaseControlCanvas(canvas);
}

}  // namespace skin::controls
