#include "skin/picture_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace skin {
namespace {

// Weights in units of 1/16384: a channel (at most 255) times a full weight still fits an int with room.
constexpr int kShift = 14;
constexpr int kOne = 1 << kShift;

using Tap = PictureScaler::Tap;
using Axis = PictureScaler::Axis;

Axis WeightsFor(int sourceLength, int targetLength) {
  Axis axis;
  axis.first.reserve(static_cast<size_t>(targetLength) + 1);
  const double scale = static_cast<double>(sourceLength) / targetLength;
  const double radius = std::max(1.0, scale);
  std::vector<double> weights;
  std::vector<int> indices;
  for (int i = 0; i < targetLength; ++i) {
    axis.first.push_back(static_cast<int>(axis.taps.size()));
    const double centre = (i + 0.5) * scale - 0.5;
    const int from = static_cast<int>(std::floor(centre - radius)) + 1;
    const int to = static_cast<int>(std::ceil(centre + radius)) - 1;
    weights.clear();
    indices.clear();
    double sum = 0;
    for (int j = from; j <= to; ++j) {
      const double weight = 1.0 - std::abs(j - centre) / radius;
      if (weight <= 0) continue;
      // Beyond the edges the edge pixel stands in.
      const int index = std::clamp(j, 0, sourceLength - 1);
      if (!indices.empty() && indices.back() == index) {
        weights.back() += weight;
      } else {
        indices.push_back(index);
        weights.push_back(weight);
      }
      sum += weight;
    }
    if (indices.empty()) {
      indices.push_back(std::clamp(static_cast<int>(std::lround(centre)), 0, sourceLength - 1));
      weights.push_back(1.0);
      sum = 1.0;
    }
    int given = 0;
    size_t largest = 0;
    const size_t start = axis.taps.size();
    for (size_t k = 0; k < indices.size(); ++k) {
      const int weight = static_cast<int>(std::lround(weights[k] / sum * kOne));
      axis.taps.push_back({indices[k], weight});
      given += weight;
      if (weights[k] > weights[largest]) largest = k;
    }
    // Rounding leaves the sum a unit or two off: the heaviest tap makes up for it, so a plain picture stays
    // exactly its colour.
    axis.taps[start + largest].weight += kOne - given;
  }
  axis.first.push_back(static_cast<int>(axis.taps.size()));
  return axis;
}

std::uint32_t Blend(const std::uint32_t* pixels, const Tap* taps, const Tap* end, std::ptrdiff_t stride) {
  int a = 0, r = 0, g = 0, b = 0;
  for (const Tap* t = taps; t != end; ++t) {
    const std::uint32_t p = pixels[static_cast<std::ptrdiff_t>(t->index) * stride];
    a += static_cast<int>(p >> 24) * t->weight;
    r += static_cast<int>((p >> 16) & 0xFF) * t->weight;
    g += static_cast<int>((p >> 8) & 0xFF) * t->weight;
    b += static_cast<int>(p & 0xFF) * t->weight;
  }
  constexpr int kHalf = kOne / 2;
  auto channel = [](int v) { return static_cast<std::uint32_t>(std::clamp((v + kHalf) >> kShift, 0, 255)); };
  return channel(a) << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
}

}  // namespace

PixelView ViewOf(const PixelPicture& picture) {
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.pixels.size() < static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height)) {
    return {};
  }
  return {picture.width, picture.height, picture.pixels.data(), picture.width};
}

PictureSize FitWithin(int width, int height, int maxWidth, int maxHeight) {
  if (width <= 0 || height <= 0) return {0, 0};
  maxWidth = std::max(1, maxWidth);
  maxHeight = std::max(1, maxHeight);
  if (width <= maxWidth && height <= maxHeight) return {width, height};
  // The side that is further over its bound sets the scale; the other follows, rounded, never past its own.
  const double scale =
      std::min(static_cast<double>(maxWidth) / width, static_cast<double>(maxHeight) / height);
  const int fitWidth = std::clamp(static_cast<int>(std::lround(width * scale)), 1, maxWidth);
  const int fitHeight = std::clamp(static_cast<int>(std::lround(height * scale)), 1, maxHeight);
  return {fitWidth, fitHeight};
}

PictureScaler::PictureScaler(const PixelView& source, int width, int height)
    : source_(source), width_(width), height_(height) {
  usable_ = width > 0 && height > 0 && source.width > 0 && source.height > 0 && source.pixels &&
            source.stride >= source.width;
  if (!usable_) return;
  across_ = WeightsFor(source.width, width);
  down_ = WeightsFor(source.height, height);
  column_.resize(static_cast<size_t>(source.width));
}

void PictureScaler::Rows(int firstRow, int count, std::uint32_t* target) {
  if (!usable_ || !target) return;
  const int from = std::max(0, firstRow), to = std::min(height_, firstRow + count);
  const Tap* downTaps = down_.taps.data();
  const Tap* acrossTaps = across_.taps.data();
  for (int y = from; y < to; ++y) {
    // Down first: the source rows under this target row, blended into one row of the source's width ...
    const Tap* rowsFrom = downTaps + down_.first[static_cast<size_t>(y)];
    const Tap* rowsTo = downTaps + down_.first[static_cast<size_t>(y) + 1];
    for (int x = 0; x < source_.width; ++x)
      column_[static_cast<size_t>(x)] = Blend(source_.pixels + x, rowsFrom, rowsTo, source_.stride);
    // ... then across, to the target's width.
    std::uint32_t* out = target + static_cast<size_t>(y - firstRow) * static_cast<size_t>(width_);
    for (int x = 0; x < width_; ++x) {
      out[x] = Blend(column_.data(), acrossTaps + across_.first[static_cast<size_t>(x)],
                     acrossTaps + across_.first[static_cast<size_t>(x) + 1], 1);
    }
  }
}

std::size_t PictureScaler::ScratchBytes() const {
  return (across_.first.capacity() + down_.first.capacity()) * sizeof(int) +
         (across_.taps.capacity() + down_.taps.capacity()) * sizeof(Tap) +
         column_.capacity() * sizeof(std::uint32_t);
}

void ScalePicture(const PixelView& source, int width, int height, std::uint32_t* target) {
  PictureScaler scaler(source, width, height);
  scaler.Rows(0, height, target);
}

void ScalePicture(const PixelPicture& source, int width, int height, std::uint32_t* target) {
  ScalePicture(ViewOf(source), width, height, target);
}

}  // namespace skin
