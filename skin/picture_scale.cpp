#include "skin/picture_scale.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>

namespace skin {
namespace {

// Weights in units of 1/16384: a channel (at most 255) times a full weight still fits an int with room.
constexpr int kShift = 14;
constexpr int kOne = 1 << kShift;

struct Tap {
  int index;   // source pixel
  int weight;  // in 1/kOne; the taps of one target pixel add up to kOne exactly
};

// The taps of every target pixel along one axis: first[i] .. first[i + 1] index into taps.
struct Axis {
  std::vector<int> first;
  std::vector<Tap> taps;
};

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

std::uint32_t Blend(const std::uint32_t* pixels, const Tap* taps, const Tap* end, int stride) {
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

void ScalePicture(const PixelPicture& source, int width, int height, std::uint32_t* target) {
  if (!target || width <= 0 || height <= 0 || source.width <= 0 || source.height <= 0 ||
      source.pixels.size() < static_cast<size_t>(source.width) * source.height) {
    return;
  }
  const Axis across = WeightsFor(source.width, width);
  const Axis down = WeightsFor(source.height, height);
  // Across first, every source row to the target width; then down, every target column.
  std::vector<std::uint32_t> rows(static_cast<size_t>(width) * source.height);
  for (int y = 0; y < source.height; ++y) {
    const std::uint32_t* in = source.pixels.data() + static_cast<size_t>(y) * source.width;
    std::uint32_t* out = rows.data() + static_cast<size_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      const Tap* taps = across.taps.data();
      out[x] = Blend(in, taps + across.first[static_cast<size_t>(x)], taps + across.first[static_cast<size_t>(x) + 1], 1);
    }
  }
  for (int y = 0; y < height; ++y) {
    const Tap* taps = down.taps.data();
    const Tap* from = taps + down.first[static_cast<size_t>(y)];
    const Tap* to = taps + down.first[static_cast<size_t>(y) + 1];
    std::uint32_t* out = target + static_cast<size_t>(y) * width;
    for (int x = 0; x < width; ++x) out[x] = Blend(rows.data() + x, from, to, width);
  }
}

}  // namespace skin
