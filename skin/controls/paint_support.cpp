#include "platform/system_calls.h"
#include "skin/controls/paint_support.h"

#include <vector>

#include "skin/controls/canvas.h"
#include "skin/controls/properties.h"
#include "skin/gdiplus/picture.h"
#include "skin/skin_object.h"

namespace skin::controls {

PaintCanvas::PaintCanvas(HWND control, const RECT& rect)
    : dc_(CreateControlCanvas(control, rect)), width_(rect.right - rect.left), height_(rect.bottom - rect.top) {
  DIBSECTION dib{};
  HGDIOBJ bitmap = dc_ ? GetCurrentObject(dc_, OBJ_BITMAP) : nullptr;
  // GetObjectW fills a whole DIBSECTION only for a DIB section, so the size test rejects plain
  // bitmaps. The negative height demands top-down rows, because the positive stride below takes
  // bmBits as the top row. Any other bitmap is drawn through the device context.
  if (bitmap && GetObjectW(bitmap, sizeof(dib), &dib) == sizeof(dib) && dib.dsBm.bmBits &&
      dib.dsBm.bmBitsPixel == 32 && dib.dsBmih.biHeight < 0) {
    // What GDI put there (the background) is finished before GDI+ draws over it.
    GdiFlush();
    surface_ = std::make_unique<Gdiplus::Bitmap>(width_, height_, dib.dsBm.bmWidthBytes, PixelFormat32bppPARGB,
                                                 static_cast<BYTE*>(dib.dsBm.bmBits));
    graphics_ = std::make_unique<Gdiplus::Graphics>(surface_.get());
  } else {
    graphics_ = std::make_unique<Gdiplus::Graphics>(dc_);
  }
}

PaintCanvas::~PaintCanvas() {
  // The graphics draws on the surface and the surface points into the canvas's pixels, so they
  // must go in this order before the canvas is released.
  graphics_.reset();
  surface_.reset();
  ReleaseControlCanvas(dc_);
}

void PaintCanvas::CopyTo(HDC target, int x, int y) {
  // GDI+ may still hold batched drawing; without the synchronous flush the blit could copy
  // unfinished pixels.
  graphics_->Flush(Gdiplus::FlushIntentionSync);
  if (target) BitBlt(target, x, y, width_, height_, dc_, 0, 0, SRCCOPY);
}

void PaintCanvas::CopyKeyedTo(HDC target, COLORREF key, int x, int y) {
  graphics_->Flush(Gdiplus::FlushIntentionSync);
  if (target) platform::sys::TransparentBlt(target, x, y, width_, height_, dc_, 0, 0, width_, height_, key);
}

Gdiplus::Color White(int alpha) { return Gdiplus::Color(ToArgb(kWhite, alpha, true)); }
Gdiplus::Color Black(int alpha) { return Gdiplus::Color(ToArgb(kBlack, alpha, true)); }
Gdiplus::Color Accent(int alpha) {
  return Gdiplus::Color(ToArgb(SkinExists() ? Skin().State().accentColor : kDefaultAccent, alpha, true));
}
Gdiplus::Color Opaque(Colour colour) { return Gdiplus::Color(ToArgb(colour, 255, false)); }
Gdiplus::Color WithAlpha(Colour colour, int alpha) { return Gdiplus::Color(ToArgb(colour, alpha, true)); }

Colour TextColourOf(HWND control) {
  // The mask keeps the low 24 bits, so a stored -1 reads as 0xFFFFFF.
  return static_cast<Colour>(prop::Get(control, prop::kTextColour)) & 0xFFFFFF;
}

std::unique_ptr<Gdiplus::LinearGradientBrush> VerticalGradient(float x, float y0, float y1,
                                                               Gdiplus::Color top, Gdiplus::Color bottom) {
  // A gradient of no height is not a gradient GDI+ can make; half a pixel stands in for it.
  if (y1 <= y0) y1 = y0 + 0.5f;
  return std::make_unique<Gdiplus::LinearGradientBrush>(Gdiplus::PointF(x, y0), Gdiplus::PointF(x, y1), top,
                                                        bottom);
}

namespace {

struct KeptFont {
  std::wstring name;
  int size;
  int style;
  Gdiplus::Unit unit;
  std::shared_ptr<Gdiplus::Font> font;
};

std::vector<KeptFont>& KeptFonts() {
  static std::vector<KeptFont> fonts;
  return fonts;
}

}  // namespace

std::shared_ptr<Gdiplus::Font> MakeFont(const FontSpec& font, Gdiplus::Unit unit) {
  const int size = font.size > 0 ? font.size : 12;
  const std::wstring name = font.name.empty() ? L"宋体" : font.name;
  for (const KeptFont& kept : KeptFonts()) {
    // Size and style are compared after the defaults are applied, so sizes 0 and 12 share one
    // entry.
    if (kept.size == size && kept.style == font.style && kept.unit == unit && kept.name == name) return kept.font;
  }
  std::shared_ptr<Gdiplus::Font> made;
  Gdiplus::FontFamily family(name.c_str());
  if (family.GetLastStatus() == Gdiplus::Ok) {
    made = std::make_shared<Gdiplus::Font>(&family, static_cast<Gdiplus::REAL>(size), font.style, unit);
    if (made->GetLastStatus() != Gdiplus::Ok) made.reset();
  }
  if (!made) {
    made = std::make_shared<Gdiplus::Font>(Gdiplus::FontFamily::GenericSansSerif(),
                                           static_cast<Gdiplus::REAL>(size), font.style, unit);
  }
  // Kept under the name asked for even when the generic family stood in, so a missing family is
  // looked up only once per size, style and unit.
  KeptFonts().push_back({name, size, font.style, unit, made});
  return made;
}

// Fonts are shared, so one that a caller still holds outlives this call.
void ReleaseKeptFonts() { KeptFonts().clear(); }

void DrawPicture(Gdiplus::Graphics& graphics, const unsigned char* bytes, size_t size, float x, float y,
                 float width, float height) {
  if (!bytes || size == 0) return;
  std::unique_ptr<Gdiplus::Bitmap> picture = gdiplus::DecodePicture(bytes, size);
  if (!picture) return;
  // Each negative side is replaced on its own and the proportions are not kept: a 32 x 16 picture
  // given only a width of 64 is drawn 64 x 16.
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
