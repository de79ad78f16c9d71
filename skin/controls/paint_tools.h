#pragma once
// Small drawing helpers the control painters share: colours with an alpha, two-colour gradients between two
// points, a control's window size, and the last step of every paint (the canvas copied to the control).
#include <windows.h>

#include "skin/colour.h"
#include "skin/gdiplus/gdiplus.h"

namespace skin::controls {

inline Gdiplus::Color WithAlpha(Colour colour, int alpha) {
  return Gdiplus::Color(ToArgb(colour, alpha, true));
}

// Fills `path` with a gradient running from `from` (colour a) to `to` (colour b); beyond its ends the
// gradient is mirrored rather than started again, so a shape a pixel larger than the run shows no seam.
void FillGradient(Gdiplus::Graphics& g, const Gdiplus::GraphicsPath& path, Gdiplus::PointF from,
                  Gdiplus::PointF to, Gdiplus::Color a, Gdiplus::Color b);
void FillGradientRect(Gdiplus::Graphics& g, const Gdiplus::RectF& rect, Gdiplus::PointF from,
                      Gdiplus::PointF to, Gdiplus::Color a, Gdiplus::Color b);

// A rounded rectangle stroked with a one-pixel pen.
void StrokeRounded(Gdiplus::Graphics& g, float x, float y, float width, float height, int radius,
                   Gdiplus::Color colour);

SIZE WindowSize(HWND window);

// Copies a canvas of width x height to `target`, or to the control's window DC when `target` is null.
void PresentCanvas(HWND control, HDC canvas, int width, int height, HDC target);

}  // namespace skin::controls
