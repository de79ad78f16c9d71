#pragma once
// Scaling a picture to a window's size. Every target pixel is a weighted mean of the source pixels around
// its centre, with a tent filter one target pixel wide (and never narrower than one source pixel): shrinking
// averages what falls under a pixel, growing interpolates between neighbours. The look is that of a smooth
// resize, at a small part of the cost of a bicubic one. Pixels are 32-bit premultiplied ARGB, top row first.
#include <cstdint>
#include <vector>

namespace skin {

struct PixelPicture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // width * height
};

// `source` scaled to width x height, into `target` (width * height pixels, one row after the other). A source
// or target without pixels leaves the target as it is.
void ScalePicture(const PixelPicture& source, int width, int height, std::uint32_t* target);

}  // namespace skin
