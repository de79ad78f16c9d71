#pragma once
// What the control painters share beyond the canvas: one paint's canvas with a GDI+ graphics on it, the
// white/black/accent colours at an alpha, vertical gradients and fonts that fall back to a generic family.
#include <windows.h>

#include <memory>
#include <string>

#include "skin/colour.h"
#include "skin/controls/records.h"
#include "skin/gdiplus/gdiplus.h"

namespace skin::controls {

// A canvas holding the background behind `control` over `rect`, with a graphics on it; the canvas is
// released when this goes.
class PaintCanvas {
 public:
  PaintCanvas(HWND control, const RECT& rect);
  ~PaintCanvas();
  PaintCanvas(const PaintCanvas&) = delete;
  PaintCanvas& operator=(const PaintCanvas&) = delete;

  HDC Dc() const { return dc_; }
  Gdiplus::Graphics& Graphics() { return *graphics_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Ends the drawing and copies the canvas to `target` at (x, y).
  void CopyTo(HDC target, int x = 0, int y = 0);
  // The same, leaving out the pixels of `key` (the colour-key transfer).
  void CopyKeyedTo(HDC target, COLORREF key, int x = 0, int y = 0);

 private:
  HDC dc_ = nullptr;
  // GDI+ draws straight into the canvas's pixels through this bitmap over them, which costs far less than
  // drawing through the device context.
  std::unique_ptr<Gdiplus::Bitmap> surface_;
  std::unique_ptr<Gdiplus::Graphics> graphics_;
  int width_ = 0, height_ = 0;
};

Gdiplus::Color White(int alpha);
Gdiplus::Color Black(int alpha);
// The skin's accent colour at `alpha`.
Gdiplus::Color Accent(int alpha);
Gdiplus::Color Opaque(Colour colour);
Gdiplus::Color WithAlpha(Colour colour, int alpha);

// The control's text colour ("Kj_Ztys"; missing reads as black).
Colour TextColourOf(HWND control);

// A vertical two-colour gradient from y0 to y1 (at column x).
std::unique_ptr<Gdiplus::LinearGradientBrush> VerticalGradient(float x, float y0, float y1,
                                                               Gdiplus::Color top, Gdiplus::Color bottom);

// The font of a record in the given unit, or a generic sans-serif one of the same size where the family is
// not installed. Made once for each font and unit and kept: finding a family is slow.
std::shared_ptr<Gdiplus::Font> MakeFont(const FontSpec& font, Gdiplus::Unit unit);
// Lets go of the kept fonts; before GDI+ is shut down.
void ReleaseKeptFonts();

// Draws encoded picture bytes at (x, y), in their natural size, or scaled to width x height when given.
void DrawPicture(Gdiplus::Graphics& graphics, const unsigned char* bytes, size_t size, float x, float y,
                 float width = -1, float height = -1);
// The natural size of encoded picture bytes ({0, 0} when they cannot be decoded).
SIZE PictureSize(const unsigned char* bytes, size_t size);

}  // namespace skin::controls
