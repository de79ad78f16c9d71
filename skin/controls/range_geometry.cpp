#include "skin/controls/range_geometry.h"

#include <algorithm>
#include <cmath>

namespace skin::controls {

double FillFraction(long long position, long long low, long long high) {
  if (high <= low) return 0.0;
  const long long clamped = std::clamp(position, low, high);
  // Differences of two 32-bit control values fit a long long; as doubles they keep every digit that matters.
  return static_cast<double>(clamped - low) / static_cast<double>(high - low);
}

int FilledLength(long long position, long long low, long long high, int length) {
  if (length <= 0) return 0;
  const double filled = std::floor(FillFraction(position, low, high) * static_cast<double>(length));
  return std::clamp(static_cast<int>(filled), 0, length);
}

BarBox ProgressBarBox(long long position, long long low, long long high, int width, int height,
                      bool vertical) {
  BarBox box;
  if (width <= 0 || height <= 0) return box;
  if (vertical) {
    const int filled = FilledLength(position, low, high, height);
    box = {0, height - filled, width, filled};
  } else {
    box = {0, 0, FilledLength(position, low, high, width), height};
  }
  return box;
}

ThumbCircle SliderThumb(int thumbStart, float barTop, bool hovered, int tickPlacement, bool atMaximum) {
  ThumbCircle circle;
  circle.along = static_cast<float>(thumbStart);
  if (hovered) {
    circle.diameter = kHoverThumbDiameter;
    circle.across = barTop - 4.0f;
    if (tickPlacement == 0) circle.across += 2.0f;
    if (tickPlacement == 2) circle.across += 1.0f;
  } else {
    circle.diameter = kRestingThumbDiameter;
    circle.across = barTop - 0.5f;
    // At the end of the range the small dot sits under the middle of where the big thumb would be.
    if (atMaximum) circle.along += 8.0f;
  }
  return circle;
}

int SliderTickPlacement(unsigned long style) {
  if (style & kTicksNone) return 3;
  if (style & kTicksTop) return 0;
  if (style & kTicksBoth) return 2;
  return 1;
}

int SelectionLength(long long start, long long end, long long low, long long high, int channelLength) {
  if (end <= start || high <= low || channelLength <= 0) return 0;
  // In whole pixels from the same rounding as the selection's start, so its two ends line up.
  return std::max(
      0, FilledLength(end, low, high, channelLength) - FilledLength(start, low, high, channelLength));
}

int UpDownHalf(int x, int y, int width, int height, bool horizontal) {
  return horizontal ? (x > width / 2 ? 1 : 0) : (y > height / 2 ? 1 : 0);
}

}  // namespace skin::controls
