#pragma once
// Scaling a picture to a window's size. Every target pixel is a weighted mean of the source pixels around
// its centre, with a tent filter one target pixel wide (and never narrower than one source pixel): shrinking
// averages what falls under a pixel, growing interpolates between neighbours. The look is that of a smooth
// resize, at a small part of the cost of a bicubic one. Pixels are 32-bit premultiplied ARGB, top row first.
//
// The scaler works one target row at a time (down, then across), so what it holds besides its source and
// target is one row of the source and the filter weights: a few hundred kilobytes at most, whatever the
// picture's height (a tall picture on a maximised window once took a temporary copy of a hundred megabytes).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace skin {

struct PixelPicture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // width * height
};

// Pixels held elsewhere (a locked bitmap, say): `stride` pixels from one row to the next.
struct PixelView {
  int width = 0, height = 0;
  const std::uint32_t* pixels = nullptr;
  std::ptrdiff_t stride = 0;
};

PixelView ViewOf(const PixelPicture& picture);

// The largest width x height within maxWidth x maxHeight with the aspect of width x height (each side at
// least 1), or width x height itself when it fits already.
struct PictureSize {
  int width = 0, height = 0;
};
PictureSize FitWithin(int width, int height, int maxWidth, int maxHeight);

// `source` scaled to width x height, row by row on request. The weights are worked out once, so a caller
// that fills its target in bands pays for them once.
class PictureScaler {
 public:
  // A source or target without pixels scales nothing (Rows leaves its target as it is).
  PictureScaler(const PixelView& source, int width, int height);
  // Target rows firstRow .. firstRow + count - 1 (clipped to the target), into `target`, one row of `width`
  // pixels after the other.
  void Rows(int firstRow, int count, std::uint32_t* target);
  // The bytes the scaler holds for its own use (weights and its row), for its callers' bounds.
  std::size_t ScratchBytes() const;

  struct Tap {
    int index;   // source pixel
    int weight;  // in 1/16384; the taps of one target pixel add up to that exactly
  };
  // The taps of every target pixel along one axis: first[i] .. first[i + 1] index into taps.
  struct Axis {
    std::vector<int> first;
    std::vector<Tap> taps;
  };

 private:
  PixelView source_;
  int width_ = 0, height_ = 0;
  bool usable_ = false;
  Axis across_, down_;
  std::vector<std::uint32_t> column_;  // one source row, scaled down
};

// `source` scaled to width x height, into `target` (width * height pixels, one row after the other). A source
// or target without pixels leaves the target as it is.
void ScalePicture(const PixelView& source, int width, int height, std::uint32_t* target);
void ScalePicture(const PixelPicture& source, int width, int height, std::uint32_t* target);

}  // namespace skin
