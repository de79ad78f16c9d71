#pragma once
// The loudness of a sound as broadcasters measure it (ITU-R BS.1770-4): the integrated loudness of the
// K-weighted sound in LUFS, over 400 ms blocks that overlap by 75 %, with the blocks below -70 LUFS left out
// and then those more than 10 LU below the loudness of the rest; and its true peak, the highest level
// between the samples as well as at them (4x oversampling), in dBTP.
//
// The sound is measured as the board plays it: a mono sound is heard on both front channels, so it counts
// twice, and a 1 kHz sine at -23 dBFS measures -23 LUFS in mono as in stereo. A sound shorter than one block
// is measured as one block over its whole length. A decoder feeds the meter as it decodes, at the file's
// own rate, so measuring needs no pass of its own.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "audio/k_weighting.h"
#include "audio/true_peak.h"

namespace audio {

struct Loudness {
  // -infinity when nothing of the sound is above the absolute gate (silence, or all but).
  double integratedLufs = -std::numeric_limits<double>::infinity();
  double truePeakDbtp = -std::numeric_limits<double>::infinity();

  bool Audible() const { return integratedLufs > -std::numeric_limits<double>::infinity(); }
};

inline constexpr double kAbsoluteGateLufs = -70.0;
inline constexpr double kRelativeGateLu = -10.0;

class LoudnessMeter {
 public:
  LoudnessMeter() = default;
  LoudnessMeter(const LoudnessMeter&) = delete;
  LoudnessMeter& operator=(const LoudnessMeter&) = delete;

  // The sound's format from here on: 1 or 2 channels of 16-bit samples at `rate` (kMinRate..kMaxRate).
  // Called again when the format changes within a file: what came before stays measured. False for a format
  // it cannot measure; the frames that follow are then left out.
  bool Begin(uint32_t rate, int channels);
  // `frames` more frames, interleaved.
  void Add(const int16_t* samples, size_t frames);
  // The measurement of everything added; the meter is then empty again.
  Loudness Finish();

  // Frames measured so far.
  uint64_t Frames() const { return frames_; }

 private:
  void Weigh(KLaneState& state, size_t fromStep, size_t steps, double* energy);
  void ProcessBatch(size_t frames);
  void EndPart();

  uint32_t rate_ = 0;
  int channels_ = 0;
  KWeighting weighting_{};
  size_t stepFrames_ = 0;   // 100 ms: the step between blocks, the unit of the energies kept
  size_t warmUpSteps_ = 0;  // the warm-up of each lane
  size_t laneFrames_ = 0;   // the stretch of the sound a lane measures per batch, whole steps
  int timeLanes_ = 0;       // stretches side by side: kKLanes / channels
  // The warm-up of the first lane, then the lanes' stretches one after another, as the frames came: each
  // lane's warm-up is the end of the stretch before it.
  std::vector<int16_t> batch_;
  size_t batchFrames_ = 0;
  // Mean square of the weighted sound over each 100 ms step, channels summed; and the energy of every
  // frame measured, for a sound shorter than one block.
  std::vector<double> steps_;
  double energy_ = 0;
  uint64_t frames_ = 0;
  TruePeakMeter peak_;
};

// Loudness from the step energies (mean squares of 100 ms each, channels summed), gated as above; a short
// sound (`isShort`) is the one block of mean square `shortMeanSquare`. Exposed for tests.
double GatedLoudness(const std::vector<double>& steps, double shortMeanSquare, bool isShort);

}  // namespace audio
