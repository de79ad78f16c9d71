#include "audio/channel_fold.h"

#include <algorithm>
#include <cmath>

namespace audio {
namespace {

enum class Side { kLeft, kRight, kCentre, kNone };

// Sides of the WAVE speaker positions, bit by bit: FL FR FC LFE BL BR FLC FRC BC SL SR TC TFL TFC TFR TBL
// TBC TBR.
Side SideOfSpeaker(int bit) {
  static constexpr Side kSides[] = {Side::kLeft,  Side::kRight,  Side::kCentre, Side::kNone,   Side::kLeft,
                                    Side::kRight, Side::kLeft,   Side::kRight,  Side::kCentre, Side::kLeft,
                                    Side::kRight, Side::kCentre, Side::kLeft,   Side::kCentre, Side::kRight,
                                    Side::kLeft,  Side::kCentre, Side::kRight};
  if (bit >= 0 && bit < static_cast<int>(sizeof(kSides) / sizeof(kSides[0]))) return kSides[bit];
  return Side::kCentre;
}

}  // namespace

ChannelFold::ChannelFold(int inChannels, uint32_t speakerMask)
    : inChannels_(std::clamp(inChannels, 1, kMaxFoldChannels)), outChannels_(inChannels_ == 1 ? 1 : 2) {
  if (inChannels_ == 1) {
    left_[0] = 1.0f;
    return;
  }
  if (inChannels_ == 2) {
    left_[0] = 1.0f;
    right_[1] = 1.0f;
    return;
  }
  // Surround layouts: each speaker goes to its side, centre speakers to both at -3 dB, LFE nowhere. Each
  // side is then scaled so that its weights sum to at most 1, which keeps a full-scale source from clipping.
  int nextDefaultBit = 0;
  uint32_t remaining = speakerMask;
  constexpr float kCentreWeight = 0.70710678f;
  for (int ch = 0; ch < inChannels_; ++ch) {
    int bit;
    if (remaining != 0) {
      bit = 0;
      while (!(remaining & (1u << bit))) ++bit;
      remaining &= ~(1u << bit);
      nextDefaultBit = bit + 1;
    } else {
      bit = nextDefaultBit++;
    }
    switch (SideOfSpeaker(bit)) {
      case Side::kLeft:
        left_[ch] = 1.0f;
        break;
      case Side::kRight:
        right_[ch] = 1.0f;
        break;
      case Side::kCentre:
        left_[ch] = right_[ch] = kCentreWeight;
        break;
      case Side::kNone:
        break;
    }
  }
  float sumLeft = 0, sumRight = 0;
  for (int ch = 0; ch < inChannels_; ++ch) {
    sumLeft += left_[ch];
    sumRight += right_[ch];
  }
  for (int ch = 0; ch < inChannels_; ++ch) {
    if (sumLeft > 1.0f) left_[ch] /= sumLeft;
    if (sumRight > 1.0f) right_[ch] /= sumRight;
  }
}

void ChannelFold::Fold(const float* in, float* out) const {
  if (outChannels_ == 1) {
    out[0] = in[0];
    return;
  }
  float l = 0, r = 0;
  for (int ch = 0; ch < inChannels_; ++ch) {
    l += left_[ch] * in[ch];
    r += right_[ch] * in[ch];
  }
  out[0] = l;
  out[1] = r;
}

int16_t FloatToInt16(float value) {
  if (!(value == value)) return 0;  // NaN from a damaged float file
  // Rounded by hand: the C library's rounding functions save and restore the floating-point environment on
  // MinGW, which made them the slowest step of decoding.
  const float scaled = value * 32768.0f;
  if (scaled >= 32767.0f) return 32767;
  if (scaled <= -32768.0f) return -32768;
  return static_cast<int16_t>(static_cast<int>(scaled + (scaled >= 0.0f ? 0.5f : -0.5f)));
}

}  // namespace audio
