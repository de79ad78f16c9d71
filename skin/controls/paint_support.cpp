#include "skin/controls/paint_support.h"

#include "skin/controls/canvas.h"
#include "skin/controls/properties.h"
#include "skin/gdiplus/picture.h"
#include "skin/skin_object.h"

namespace skin::controls {

PaintCanvas::PaintCanvas(HWND control, const RECT& rect)
    : dc_(CreateControlCanvas(control, rect)),
      graphics_(std::make_unique<Gdiplus::Graphics>(dc_)),
      width_(rect.right - rect.left),
      height_(rect.bottom - rect.top) {}

PaintCanvas::~PaintCanvas() {
  graphics_.reset();
  ReleaseControlCanvas(dc_);
}

void PaintCanvas::CopyTo(HDC target, int x, int y) {
  graphics_->Flush(Gdiplus::FlushIntentionSync);
  if (target) BitBlt(target, x, y, width_, height_, dc_, 0, 0, SRCCOPY);
}

void PaintCanvas::CopyKeyedTo(HDC target, COLORREF key, int x, int y) {
  graphics_->Flush(Gdiplus::FlushIntentionSync);
  if (target) TransparentBlt(target, x, y, width_, height_, dc_, 0, 0, width_, height_, key);
}

Gdiplus::Color White(int alpha) { return Gdiplus::Color(ToArgb(kWhite, alpha, true)); }
Gdiplus::Color Black(int alpha) { return Gdiplus::Color(ToArgb(kBlack, alpha, true)); }
Gdiplus::Color Accent(int alpha) {
  return Gdiplus::Color(ToArgb(SkinExists() ? Skin().State().accentColor : kDefaultAccent, alpha, true));
}
Gdiplus::Color Opaque(Colour colour) { return Gdiplus::Color(ToArgb(colour, 255, false)); }
Gdiplus::Color WithAlpha(Colour colour, int alpha) { return Gdiplus::Color(ToArgb(colour, alpha, true)); }

Colour TextColourOf(HWND control) {
  return static_cast<Colour>(prop::Get(control, prop::kTextColour)) & 0xFFFFFF;
}

std::unique_ptr<Gdiplus::LinearGradientBrush> VerticalGradient(float x, float y0, float y1,
                                                               Gdiplus::Color top, Gdiplus::Color bottom) {
  // A gradient of no height is not a gradient GDI+ can make; half a pixel stands in for it.
  if (y1 <= y0) y1 = y0 + 0.5f;
  return std::make_unique<Gdiplus::LinearGradientBrush>(Gdiplus::PointF(x, y0), Gdiplus::PointF(x, y1), top,
                                                        bottom);
}

std::unique_ptr<Gdiplus::Font> MakeFont(const FontSpec& font, Gdiplus::Unit unit) {
  const auto size = static_cast<Gdiplus::REAL>(font.size > 0 ? font.size : 12);
  const wchar_t* name = font.name.empty() ? L"宋体" : font.name.c_str();
  Gdiplus::FontFamily family(name);
  if (family.GetLastStatus() == Gdiplus::Ok) {
    auto made = std::make_unique<Gdiplus::Font>(&family, size, font.style, unit);
    if (made->GetLastStatus() == Gdiplus::Ok) return made;
  }
  return std::make_unique<Gdiplus::Font>(Gdiplus::FontFamily::GenericSansSerif(), size, font.style, unit);
}

void DrawPicture(Gdiplus::Graphics& graphics, const unsigned char* bytes, size_t size, float x, float y,
                 float width, float height) {
  if (!bytes || size == 0) return;
  std::unique_ptr<Gdiplus::Bitmap> picture = gdiplus::DecodePicture(bytes, size);
  if (!picture) return;
  if (width < 0) width = static_cast<float>(picture->GetWidth());
  if (height < 0) height = static_cast<float>(picture->GetHeight());
  graphics.DrawImage(picture.get(), x, y, width, height);
}

SIZE PictureSize(const unsigned char* bytes, size_t size) {
  if (!bytes || size == 0) return {0, 0};
  std::unique_ptr<Gdiplus::Bitmap> picture = gdiplus::DecodePicture(bytes, size);
  if (!picture) return {0, 0};
  return {static_cast<LONG>(picture->GetWidth()), static_cast<LONG>(picture->GetHeight())};
}

}  // namespace skin::controls
