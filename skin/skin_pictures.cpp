/*
 * Samples a picture for its mean colour and makes a copy whose edges fade into a given colour. The
 * overload taking encoded bytes decodes them and passes the bitmap to the sampling one, which
 * reads random pixels straight from locked memory. Fading decodes in the same way, draws the
 * picture into a new ARGB bitmap, lays gradients over one side and the bottom, and encodes the
 * result as PNG. Failures come back as nullopt or empty bytes.
 */
#include "skin/skin_pictures.h"

#include <chrono>
#include <random>

namespace skin {

std::optional<Colour> DominantColor(Gdiplus::Bitmap& picture) {
  constexpr int kSamples = 2000;
  const UINT width = picture.GetWidth(), height = picture.GetHeight();
  if (width == 0 || height == 0) return std::nullopt;
  // The pixels as GDI+ keeps them (premultiplied for the program's decoded pictures), without converting
  // the whole picture; only the samples are taken back to plain colour.
  const Gdiplus::PixelFormat format = picture.GetPixelFormat();
  const bool premultiplied = format == PixelFormat32bppPARGB;
  Gdiplus::BitmapData data{};
  Gdiplus::Rect all(0, 0, static_cast<INT>(width), static_cast<INT>(height));
  if (picture.LockBits(&all, Gdiplus::ImageLockModeRead,
                       premultiplied ? PixelFormat32bppPARGB : PixelFormat32bppARGB, &data) != Gdiplus::Ok) {
    return std::nullopt;
  }
  std::mt19937 random(
      static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  // Both ends of these ranges are inclusive, hence the minus one; an empty picture has already
  // returned, so it cannot wrap around.
  std::uniform_int_distribution<UINT> column(0, width - 1), row(0, height - 1);
  std::uint64_t red = 0, green = 0, blue = 0;
  const auto* base = static_cast<const std::uint8_t*>(data.Scan0);
  for (int i = 0; i < kSamples; ++i) {
    const UINT x = column(random), y = row(random);
    // Four bytes a pixel, in the order blue, green, red, alpha. The offset is computed signed
    // because GDI+ may report a negative stride.
    const auto* pixel =
        base + static_cast<std::ptrdiff_t>(y) * data.Stride + static_cast<std::ptrdiff_t>(x) * 4;
    std::uint32_t b = pixel[0], g = pixel[1], r = pixel[2];
    const std::uint32_t a = pixel[3];
    if (premultiplied && a < 255) {
      // Undoes the premultiplication: a stored 64 at alpha 128 gives 64 * 255 / 128 = 127. Alpha 0
      // holds no colour, so it counts as black and avoids a division by zero.
      b = a ? b * 255 / a : 0;
      g = a ? g * 255 / a : 0;
      r = a ? r * 255 / a : 0;
    }
    blue += b;
    green += g;
    red += r;
  }
  picture.UnlockBits(&data);
  return Rgb(static_cast<std::uint32_t>(red / kSamples), static_cast<std::uint32_t>(green / kSamples),
             static_cast<std::uint32_t>(blue / kSamples));
}

std::optional<Colour> DominantColor(const gdiplus::Bytes& bytes) {
  std::unique_ptr<Gdiplus::Bitmap> picture = gdiplus::DecodePicture(bytes);
  if (!picture) return std::nullopt;
  return DominantColor(*picture);
}

gdiplus::Bytes FadeImageEdges(const gdiplus::Bytes& bytes, Colour colour, FadeSide side) {
  std::unique_ptr<Gdiplus::Bitmap> picture = gdiplus::DecodePicture(bytes);
  if (!picture) return {};
  const INT width = static_cast<INT>(picture->GetWidth()), height = static_cast<INT>(picture->GetHeight());
  Gdiplus::Bitmap faded(width, height, PixelFormat32bppARGB);
  if (faded.GetLastStatus() != Gdiplus::Ok) return {};
  {
    Gdiplus::Graphics graphics(&faded);
    graphics.DrawImage(picture.get(), 0, 0, width, height);
    // A picture 200 wide gets a band of 60. Below a width of 4 the band rounds down to 0 and the
    // picture stays unfaded.
    const INT band = width * 30 / 100;
    const Gdiplus::Color opaque(ToArgb(colour, 255, true));
    const Gdiplus::Color clearWhite(ToArgb(kWhite, 0, true));
    const Gdiplus::Color clearColour(ToArgb(colour, 0, true));
    if (band > 0) {
      if (side == FadeSide::Left) {
        Gdiplus::LinearGradientBrush brush(Gdiplus::Point(0, 0), Gdiplus::Point(band, 0), opaque, clearWhite);
        graphics.FillRectangle(&brush, 0, 0, band, height);
      } else {
        Gdiplus::LinearGradientBrush brush(Gdiplus::Point(width - band, 0), Gdiplus::Point(width, 0),
                                           clearWhite, opaque);
        // Starting one pixel inside the gradient keeps off its first column, where GDI+ can wrap
        // to the end colour. The surplus column on the right falls outside the bitmap.
        graphics.FillRectangle(&brush, width - band + 1, 0, band, height);
      }
      Gdiplus::LinearGradientBrush bottom(Gdiplus::Point(0, height - band), Gdiplus::Point(0, height),
                                          clearColour, opaque);
      graphics.FillRectangle(&bottom, 0, height - band + 1, width, band);
    }
  }
  return gdiplus::EncodePng(faded);
}

}  // namespace skin
