#pragma once
// What every painter of the skin shares, the frame's, the widgets' and the controls': colours at an alpha,
// rounded-rectangle paths and gradients, the kept GDI+ fonts, the class-name test, window sizes, and the
// off-screen picture every kept look is drawn into.
#include <windows.h>

#include <memory>
#include <string>

#include "skin/colour.h"
#include "skin/gdiplus/gdiplus.h"

namespace skin {

// ---- colours
// The GDI colour as a GDI+ colour at `alpha` (held to 0..255).
Gdiplus::Color WithAlpha(Colour colour, int alpha);
inline Gdiplus::Color White(int alpha) { return WithAlpha(kWhite, alpha); }
inline Gdiplus::Color Black(int alpha) { return WithAlpha(kBlack, alpha); }
inline Gdiplus::Color Opaque(Colour colour) { return WithAlpha(colour, 255); }

// ---- shapes and gradients
// Closed rounded rectangle (corner size clamped to 1..100), and the open figure rounded only at the top.
void AddRoundedRect(Gdiplus::GraphicsPath& path, float x, float y, float width, float height, int radius);
void AddTopRoundedRect(Gdiplus::GraphicsPath& path, float x, float y, float width, float height,
                       float radius);
// A rounded rectangle stroked with a one-pixel pen.
void StrokeRounded(Gdiplus::Graphics& g, float x, float y, float width, float height, int radius,
                   Gdiplus::Color colour);
// Strokes the path n times with pens of widths 1..n in the colour at `alpha`.
void StrokeGlow(Gdiplus::Graphics& graphics, const Gdiplus::GraphicsPath& path, int n, Colour colour,
                int alpha);
// Fills `path` (or `rect`) with a gradient running from `from` (colour a) to `to` (colour b); beyond its ends
// the gradient is mirrored rather than started again, so a shape a pixel larger than the run shows no seam.
void FillGradient(Gdiplus::Graphics& g, const Gdiplus::GraphicsPath& path, Gdiplus::PointF from,
                  Gdiplus::PointF to, Gdiplus::Color a, Gdiplus::Color b);
void FillGradientRect(Gdiplus::Graphics& g, const Gdiplus::RectF& rect, Gdiplus::PointF from,
                      Gdiplus::PointF to, Gdiplus::Color a, Gdiplus::Color b);
// A vertical two-colour gradient from y0 to y1 (at column x).
std::unique_ptr<Gdiplus::LinearGradientBrush> VerticalGradient(float x, float y0, float y1,
                                                               Gdiplus::Color top, Gdiplus::Color bottom);

// ---- fonts and pictures
// The font `name` ("宋体" when empty) of `size` (12 when not above 0) and `style` in `unit`, or a generic
// sans-serif one where the family is not installed. Made once for each and kept: finding a family is slow
// (several milliseconds under Wine).
std::shared_ptr<Gdiplus::Font> KeptFont(const std::wstring& name, int size, int style, Gdiplus::Unit unit);
// Lets go of the kept fonts; before GDI+ is shut down.
void ReleaseKeptFonts();
// Draws encoded picture bytes at (x, y), in their natural size, or scaled to width x height when given.
void DrawPicture(Gdiplus::Graphics& graphics, const unsigned char* bytes, size_t size, float x, float y,
                 float width = -1, float height = -1);
// The natural size of encoded picture bytes ({0, 0} when they cannot be decoded).
SIZE EncodedPictureSize(const unsigned char* bytes, size_t size);

// ---- windows
// Whether the window's class is `className` (compared without regard to case, as the system compares them).
bool HasClass(HWND window, const wchar_t* className);
// The size of the window's client area, and of its whole window rectangle.
SIZE ClientSize(HWND window);
SIZE WindowSize(HWND window);

// An off-screen 32-bit picture: a DIB section selected into a memory DC, and a GDI+ bitmap over the same
// memory (32-bit premultiplied ARGB), through which GDI+ draws far more cheaply than through a window DC. It
// owns all three: Ensure makes them for a size, Free gives them back, and whatever is left is freed once,
// when the picture goes.
class OffscreenPicture {
 public:
  OffscreenPicture() = default;
  ~OffscreenPicture() { Free(); }
  OffscreenPicture(const OffscreenPicture&) = delete;
  OffscreenPicture& operator=(const OffscreenPicture&) = delete;

  // Makes the picture width x height (at least 1 x 1): a new DIB when the size changed, the old one freed.
  // False when no picture of that size could be made; the one it had, if any, stays.
  bool Ensure(int width, int height);
  // Frees the DIB, the DC and the GDI+ bitmap; the picture is empty again.
  void Free();
  bool Empty() const { return dc == nullptr; }

  // Read them; only Ensure and Free change them.
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ previous = nullptr;  // what the DC held before the first bitmap
  void* bits = nullptr;
  int width = 0, height = 0;
  std::shared_ptr<Gdiplus::Bitmap> surface;
};

}  // namespace skin
