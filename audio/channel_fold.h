#pragma once
// Folds one frame of any channel layout into the one or two channels a PcmSound keeps.
#include <cstdint>

namespace audio {

// Channels beyond this are ignored (weight 0); WAVE files declare at most 18 speaker positions.
inline constexpr int kMaxFoldChannels = 32;

class ChannelFold {
 public:
  // speakerMask: WAVE speaker-position bits of the input channels in order; 0 means the standard order
  // (front left, front right, front centre, LFE, back left, back right, ...).
  ChannelFold(int inChannels, uint32_t speakerMask);

  int InChannels() const { return inChannels_; }
  int OutChannels() const { return outChannels_; }
  // in: InChannels() samples; out: OutChannels() samples.
  void Fold(const float* in, float* out) const;

 private:
  int inChannels_;
  int outChannels_;
  float left_[kMaxFoldChannels] = {};
  float right_[kMaxFoldChannels] = {};
};

// Scales a float sample (full scale +-1) to 16 bits, clipping what lies beyond full scale.
int16_t FloatToInt16(float value);

}  // namespace audio
