#pragma once
// The true peak of a sound: the highest level of the continuous signal its samples stand for, found by
// interpolating three points between every two samples (4x oversampling, ITU-R BS.1770-4 Annex 2), with a
// 48-tap windowed-sinc interpolator whose every fourth tap is the sample itself.
//
// Interpolating every sample of a minute of stereo is most of the cost of a measurement, and nearly all of
// it is wasted: a peak between samples lies beside a sample that is itself a local peak of the sound's
// level, and where the sound lies below a quarter of its rate it is at most 3 dB above that sample (a sine
// at a quarter of the rate, sampled 45 degrees off its crest). So only local peaks within 3.5 dB of the
// highest level found so far are interpolated around. What a sound holds above a quarter of its rate (above
// 11 kHz at 44.1 kHz) is rarely loud enough to matter; a peak made by it alone may read up to 3 dB low.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace audio {

class TruePeakMeter {
 public:
  void Begin(int channels);
  void Add(const int16_t* samples, size_t frames);
  // The true peak of everything added (linear, 1.0 = full scale); the meter is then empty again.
  double Finish();

  // The interpolator's taps for point `phase` (1..3) between x[n] and x[n+1], applied to x[n-5..n+6].
  static constexpr int kTaps = 12;
  static const float* Taps(int phase);

 private:
  void Scan(const int16_t* x, size_t from, size_t to);

  int channels_ = 0;
  double peak_ = 0;              // in sample units
  std::vector<int16_t> tail_;    // the last frames added: kHalf looked at, kHalf not yet
  std::vector<int16_t> stitch_;  // the tail and the first new frames, side by side
};

}  // namespace audio
