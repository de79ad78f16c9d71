#pragma once
// What the skin makes of a picture: its dominant colour and a copy with faded edges.
#include <optional>

#include "skin/colour.h"
#include "skin/gdiplus/picture.h"

namespace skin {

// The mean colour of 2000 pixels drawn uniformly over the picture; nullopt when it cannot be decoded.
std::optional<Colour> DominantColor(Gdiplus::Bitmap& picture);
std::optional<Colour> DominantColor(const gdiplus::Bytes& bytes);

enum class FadeSide { Left, Right };

// The picture with a band of 30 % of its width faded into `colour` on the given side and along the bottom,
// encoded as PNG; empty when the picture cannot be decoded or encoded.
gdiplus::Bytes FadeImageEdges(const gdiplus::Bytes& bytes, Colour colour, FadeSide side);

}  // namespace skin
