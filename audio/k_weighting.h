#pragma once
// The K-weighting of loudness measurement (ITU-R BS.1770): a high shelf of about +4 dB above 1.7 kHz, the
// head's effect on what is heard, then a high pass at 38 Hz, for any sample rate. The filters are made from
// their analogue prototypes at the rate asked for, so that a 44.1 kHz or 22.05 kHz file is weighted as a
// 48 kHz one is (the Recommendation's table gives 48 kHz only).
//
// Measuring runs the filters over many stretches of a sound side by side, one stretch per lane: a filter's
// output depends on the one before it, so a single stretch leaves the processor waiting on each sample.
// Each lane starts silent a warm-up ahead of its stretch, by when what it did not see has died away.
#include <cstddef>
#include <cstdint>

namespace audio {

struct Biquad {
  double b0, b1, b2, a1, a2;  // y = b0 x + b1 x1 + b2 x2 - a1 y1 - a2 y2
};

struct KWeighting {
  Biquad shelf;
  Biquad highPass;
};

// The filters at `rate` frames per second.
KWeighting KWeightingFor(uint32_t rate);

// The filters' response at `hz` for a sound at `rate`: the gain the weighting gives a sine of that
// frequency (about +0.69 dB at 1 kHz, which the loudness formula's -0.691 takes back).
double KWeightingGainDb(const KWeighting& weighting, double hz, uint32_t rate);

// Lanes filtered side by side.
inline constexpr int kKLanes = 16;

struct KLaneState {
  // Each filter's last two inputs and outputs, lane by lane.
  float x1[kKLanes] = {};
  float x2[kKLanes] = {};
  float y1[kKLanes] = {};
  float y2[kKLanes] = {};
  float z1[kKLanes] = {};
  float z2[kKLanes] = {};
};

// Where the lanes' samples lie: kKLanes / channels stretches of a sound side by side, each channel of each a
// lane (lane s * channels + c); stretch s's sample of step t on channel c is first[s * apart + t * channels
// + c].
struct LaneFrames {
  const int16_t* first;
  size_t apart;  // samples from one stretch to the next
  int channels;  // 1 or 2
};

// Filters `steps` steps of the lanes from `state` on and adds the square of each weighted sample, in sample
// units squared, to `energy[lane]` (lane = stretch * channels + channel); `energy` null: the steps only bring
// the filters up to date (a warm-up). Uses the processor's wider vector units where it has them.
void KWeightLanes(const KWeighting& weighting, KLaneState& state, const LaneFrames& lanes, size_t steps,
                  double* energy);

}  // namespace audio
