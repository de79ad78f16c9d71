#include "skin/painting.h"

#include <algorithm>
#include <vector>

#include "platform/gdi_helpers.h"
#include "skin/frame_geometry.h"
#include "skin/gdiplus/picture.h"

namespace skin {

Gdiplus::Color WithAlpha(Colour colour, int alpha) {
  return Gdiplus::Color(ToArgb(colour, std::clamp(alpha, 0, 255), true));
}

void AddRoundedRect(Gdiplus::GraphicsPath& path, float x, float y, float width, float height, int radius) {
  path.StartFigure();
  for (const Arc& arc : RoundedRectArcs(x, y, width, height, radius)) {
    path.AddArc(arc.x, arc.y, arc.width, arc.height, arc.startAngle, arc.sweepAngle);
  }
  path.CloseFigure();
}

void AddTopRoundedRect(Gdiplus::GraphicsPath& path, float x, float y, float w, float h, float r) {
  path.AddLine(x, y + h, x, y + r);
  path.AddArc(x, y, r, r, 180.0f, 90.0f);
  path.AddLine(x + r, y, x + w - r, y);
  path.AddArc(x + w - r, y, r, r, 270.0f, 90.0f);
  path.AddLine(x + w, y + r, x + w, y + h);
}

void StrokeRounded(Gdiplus::Graphics& g, float x, float y, float width, float height, int radius,
                   Gdiplus::Color colour) {
  Gdiplus::GraphicsPath path;
  AddRoundedRect(path, x, y, width, height, radius);
  Gdiplus::Pen pen(colour, 1.0f);
  g.DrawPath(&pen, &path);
}

void StrokeGlow(Gdiplus::Graphics& graphics, const Gdiplus::GraphicsPath& path, int n, Colour colour,
                int alpha) {
  Gdiplus::Pen pen(WithAlpha(colour, alpha), 1.0f);
  for (int i = 1; i <= n; ++i) {
    pen.SetWidth(static_cast<Gdiplus::REAL>(i));
    graphics.DrawPath(&pen, &path);
  }
}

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
  if (from.X == to.X && from.Y == to.Y) to.Y += 1.0f;
  Gdiplus::LinearGradientBrush brush(from, to, a, b);
  brush.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
  g.FillRectangle(&brush, rect);
}

std::unique_ptr<Gdiplus::LinearGradientBrush> VerticalGradient(float x, float y0, float y1,
                                                               Gdiplus::Color top, Gdiplus::Color bottom) {
  // A gradient of no height is not a gradient GDI+ can make; half a pixel stands in for it.
  if (y1 <= y0) y1 = y0 + 0.5f;
  return std::make_unique<Gdiplus::LinearGradientBrush>(Gdiplus::PointF(x, y0), Gdiplus::PointF(x, y1), top,
                                                        bottom);
}

namespace {

struct Kept {
  std::wstring name;
  int size;
  int style;
  Gdiplus::Unit unit;
  std::shared_ptr<Gdiplus::Font> font;
};

std::vector<Kept>& KeptFonts() {
  static std::vector<Kept> fonts;
  return fonts;
}

}  // namespace

std::shared_ptr<Gdiplus::Font> KeptFont(const std::wstring& name, int size, int style, Gdiplus::Unit unit) {
  if (size <= 0) size = 12;
  const std::wstring family = name.empty() ? L"宋体" : name;
  for (const Kept& kept : KeptFonts()) {
    if (kept.size == size && kept.style == style && kept.unit == unit && kept.name == family)
      return kept.font;
  }
  std::shared_ptr<Gdiplus::Font> made;
  Gdiplus::FontFamily installed(family.c_str());
  if (installed.GetLastStatus() == Gdiplus::Ok) {
    made = std::make_shared<Gdiplus::Font>(&installed, static_cast<Gdiplus::REAL>(size), style, unit);
    if (made->GetLastStatus() != Gdiplus::Ok) made.reset();
  }
  if (!made) {
    made = std::make_shared<Gdiplus::Font>(Gdiplus::FontFamily::GenericSansSerif(),
                                           static_cast<Gdiplus::REAL>(size), style, unit);
  }
  KeptFonts().push_back({family, size, style, unit, made});
  return made;
}

void ReleaseKeptFonts() { KeptFonts().clear(); }

void DrawPicture(Gdiplus::Graphics& graphics, const unsigned char* bytes, size_t size, float x, float y,
                 float width, float height) {
  if (!bytes || size == 0) return;
  std::unique_ptr<Gdiplus::Bitmap> picture = gdiplus::DecodePicture(bytes, size);
  if (!picture) return;
  if (width < 0) width = static_cast<float>(picture->GetWidth());
  if (height < 0) height = static_cast<float>(picture->GetHeight());
  graphics.DrawImage(picture.get(), x, y, width, height);
}

SIZE EncodedPictureSize(const unsigned char* bytes, size_t size) {
  if (!bytes || size == 0) return {0, 0};
  std::unique_ptr<Gdiplus::Bitmap> picture = gdiplus::DecodePicture(bytes, size);
  if (!picture) return {0, 0};
  return {static_cast<LONG>(picture->GetWidth()), static_cast<LONG>(picture->GetHeight())};
}

bool HasClass(HWND window, const wchar_t* className) {
  // The longest class name the system keeps is 256 characters.
  wchar_t name[257] = {};
  if (!window || !GetClassNameW(window, name, 257)) return false;
  return _wcsicmp(name, className) == 0;
}

SIZE ClientSize(HWND window) {
  RECT rc{};
  GetClientRect(window, &rc);
  return SIZE{rc.right, rc.bottom};
}

SIZE WindowSize(HWND window) {
  RECT rc{};
  GetWindowRect(window, &rc);
  return SIZE{rc.right - rc.left, rc.bottom - rc.top};
}

bool OffscreenPicture::Ensure(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (dc && this->width == width && this->height == height) return true;
  void* newBits = nullptr;
  HBITMAP made = platform::NewDibSection(width, height, &newBits);
  if (!made || !newBits) {
    if (made) DeleteObject(made);
    return false;
  }
  if (!dc) dc = CreateCompatibleDC(nullptr);
  if (!dc) {
    DeleteObject(made);
    return false;
  }
  surface.reset();
  HGDIOBJ replaced = SelectObject(dc, made);
  if (!previous) {
    previous = replaced;
  } else if (replaced) {
    DeleteObject(replaced);
  }
  bitmap = made;
  bits = newBits;
  this->width = width;
  this->height = height;
  surface = std::make_shared<Gdiplus::Bitmap>(width, height, width * 4, PixelFormat32bppPARGB,
                                              static_cast<BYTE*>(bits));
  return true;
}

void OffscreenPicture::Free() {
  surface.reset();
  if (dc) {
    if (previous) SelectObject(dc, previous);
    DeleteDC(dc);
  }
  if (bitmap) DeleteObject(bitmap);
  dc = nullptr;
  bitmap = nullptr;
  previous = nullptr;
  bits = nullptr;
  width = height = 0;
}

}  // namespace skin
