#include "skin/picture_fit.h"

#include <cstdint>
#include <memory>
#include <new>

#include "skin/picture_scale.h"

namespace skin {
namespace {

// `picture` scaled to width x height into a new bitmap; nullptr when GDI+ cannot give the pixels.
std::unique_ptr<Gdiplus::Bitmap> ScaledCopy(Gdiplus::Bitmap& picture, int width, int height) {
  const int sourceWidth = static_cast<int>(picture.GetWidth()),
            sourceHeight = static_cast<int>(picture.GetHeight());
  auto scaled = std::make_unique<Gdiplus::Bitmap>(width, height, PixelFormat32bppPARGB);
  if (scaled->GetLastStatus() != Gdiplus::Ok) return nullptr;
  Gdiplus::Rect all(0, 0, sourceWidth, sourceHeight), into(0, 0, width, height);
  Gdiplus::BitmapData source{}, target{};
  if (picture.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppPARGB, &source) != Gdiplus::Ok)
    return nullptr;
  bool ok = false;
  if (scaled->LockBits(&into, Gdiplus::ImageLockModeWrite, PixelFormat32bppPARGB, &target) == Gdiplus::Ok) {
    try {
      // Straight from the decoded pixels, one target row at a time: no copy of the large picture.
      PictureScaler scaler(PixelView{sourceWidth, sourceHeight,
                                     static_cast<const std::uint32_t*>(source.Scan0), source.Stride / 4},
                           width, height);
      for (int y = 0; y < height; ++y) {
        scaler.Rows(y, 1,
                    reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target.Scan0) +
                                                     static_cast<std::ptrdiff_t>(y) * target.Stride));
      }
      ok = true;
    } catch (const std::bad_alloc&) {
      ok = false;
    }
    scaled->UnlockBits(&target);
  }
  picture.UnlockBits(&source);
  return ok ? std::move(scaled) : nullptr;
}

}  // namespace

FittedPicture FitPicture(const gdiplus::Bytes& bytes, int maxWidth, int maxHeight) {
  FittedPicture fitted;
  try {
    bool hasAlpha = false;
    std::unique_ptr<Gdiplus::Bitmap> picture = gdiplus::DecodePicture(bytes.data(), bytes.size(), &hasAlpha);
    if (!picture) return fitted;
    const int width = static_cast<int>(picture->GetWidth()), height = static_cast<int>(picture->GetHeight());
    const PictureSize fit = FitWithin(width, height, maxWidth, maxHeight);
    if (fit.width == width && fit.height == height) {
      fitted.bytes = bytes;
      fitted.outcome = FittedPicture::kUnchanged;
    } else {
      std::unique_ptr<Gdiplus::Bitmap> scaled = ScaledCopy(*picture, fit.width, fit.height);
      picture.reset();  // the large one goes before the encoder needs room
      if (!scaled) return fitted;
      fitted.bytes =
          hasAlpha ? gdiplus::EncodePng(*scaled, false) : gdiplus::EncodeJpeg(*scaled, kFittedJpegQuality);
      if (fitted.bytes.empty()) return fitted;
      fitted.outcome = FittedPicture::kScaled;
    }
    fitted.width = fit.width;
    fitted.height = fit.height;
  } catch (const std::bad_alloc&) {
    fitted = FittedPicture{};
  }
  return fitted;
}

}  // namespace skin
