#pragma once
// A picture of the host's own made no larger than the screens it can be shown on, once, when it is chosen:
// a photo of tens of megapixels would otherwise be decoded, held and stretched at every start.
#include "skin/gdiplus/picture.h"

namespace skin {

struct FittedPicture {
  enum Outcome {
    kUnchanged,    // the picture fits: `bytes` are the given bytes
    kScaled,       // `bytes` are the picture scaled down to fit, keeping its aspect
    kNotAPicture,  // not a picture GDI+ decodes, larger than a picture may be, or no memory to decode it
  };
  Outcome outcome = kNotAPicture;
  gdiplus::Bytes bytes;
  int width = 0, height = 0;  // of the picture in `bytes`
};

// Quality of the JPEG a scaled photo is kept as: no visible loss at screen size.
inline constexpr int kFittedJpegQuality = 90;

// `bytes` as a picture of at most maxWidth x maxHeight. One that is larger is scaled down with the skin's own
// smooth filter and encoded as JPEG (kFittedJpegQuality), or as PNG when it has an alpha channel, so its
// transparency stays. Never throws: an allocation that fails on the way gives kNotAPicture.
FittedPicture FitPicture(const gdiplus::Bytes& bytes, int maxWidth, int maxHeight);

}  // namespace skin
