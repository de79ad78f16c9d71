#include "audio/loudness_meter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "audio/pcm_sound.h"

namespace audio {
namespace {

constexpr int kStepsPerBlock = 4;  // 400 ms blocks, a new one every 100 ms
constexpr size_t kLaneSteps = 3;   // each lane measures 300 ms of a batch
// What a lane starts silent ahead of its stretch: the high pass, the slowest part, has died down to
// a part in 10^5 of what it missed by then.
constexpr double kWarmUpSeconds = 0.05;
constexpr double kFullScale = 32768.0;

double LufsOf(double meanSquare) { return -0.691 + 10.0 * std::log10(meanSquare); }

}  // namespace

double GatedLoudness(const std::vector<double>& steps, double shortMeanSquare, bool isShort) {
  const double silent = -std::numeric_limits<double>::infinity();
  std::vector<double> blocks;
  if (isShort) {
    blocks.push_back(shortMeanSquare);
  } else {
    for (size_t i = 0; i + kStepsPerBlock <= steps.size(); ++i) {
      double sum = 0;
      for (int k = 0; k < kStepsPerBlock; ++k) sum += steps[i + static_cast<size_t>(k)];
      blocks.push_back(sum / kStepsPerBlock);
    }
  }
  double sum = 0;
  size_t count = 0;
  for (double block : blocks) {
    if (block > 0 && LufsOf(block) > kAbsoluteGateLufs) {
      sum += block;
      ++count;
    }
  }
  if (count == 0) return silent;
  const double relativeGate = LufsOf(sum / static_cast<double>(count)) + kRelativeGateLu;
  double gatedSum = 0;
  size_t gatedCount = 0;
  for (double block : blocks) {
    if (block > 0 && LufsOf(block) > kAbsoluteGateLufs && LufsOf(block) > relativeGate) {
      gatedSum += block;
      ++gatedCount;
    }
  }
  return gatedCount == 0 ? silent : LufsOf(gatedSum / static_cast<double>(gatedCount));
}

bool LoudnessMeter::Begin(uint32_t rate, int channels) {
  EndPart();
  if (rate < kMinRate || rate > kMaxRate || channels < 1 || channels > 2) {
    channels_ = 0;
    return false;
  }
  rate_ = rate;
  channels_ = channels;
  weighting_ = KWeightingFor(rate);
  stepFrames_ = std::max<size_t>(1, static_cast<size_t>(std::lround(rate / 10.0)));
  warmUpSteps_ = std::max<size_t>(1, static_cast<size_t>(std::lround(rate * kWarmUpSeconds)));
  laneFrames_ = stepFrames_ * kLaneSteps;
  timeLanes_ = kKLanes / channels;
  batch_.assign(
      (warmUpSteps_ + laneFrames_ * static_cast<size_t>(timeLanes_)) * static_cast<size_t>(channels), 0);
  batchFrames_ = 0;
  peak_.Begin(channels);
  return true;
}

void LoudnessMeter::Add(const int16_t* samples, size_t frames) {
  if (channels_ == 0) return;
  peak_.Add(samples, frames);
  frames_ += frames;
  const size_t batchCapacity = laneFrames_ * static_cast<size_t>(timeLanes_);
  const auto channels = static_cast<size_t>(channels_);
  while (frames > 0) {
    // The frames are kept as they come; they are set side by side lane by lane only when filtered, a step
    // at a time, so that neither copy strides across the whole batch once per lane.
    const size_t run = std::min(frames, batchCapacity - batchFrames_);
    std::memcpy(batch_.data() + (warmUpSteps_ + batchFrames_) * channels, samples,
                run * channels * sizeof(int16_t));
    batchFrames_ += run;
    samples += run * channels;
    frames -= run;
    if (batchFrames_ == batchCapacity) ProcessBatch(batchFrames_);
  }
}

// Filters steps [fromStep, fromStep + steps) of every lane (step 0 the first of its warm-up) side by side.
void LoudnessMeter::Weigh(KLaneState& state, size_t fromStep, size_t steps, double* energy) {
  const auto channels = static_cast<size_t>(channels_);
  const LaneFrames lanes{batch_.data() + fromStep * channels, laneFrames_ * channels, channels_};
  KWeightLanes(weighting_, state, lanes, steps, energy);
}

// Filters the batch lane by lane side by side and keeps the energy of each whole step of it; the frames
// of a last, unfinished step (a part's end) go to the rest.
void LoudnessMeter::ProcessBatch(size_t frames) {
  const auto channels = static_cast<size_t>(channels_);
  const size_t lanes = static_cast<size_t>(timeLanes_);
  // The frames past the end of a part are silence.
  std::fill(batch_.begin() + static_cast<std::ptrdiff_t>((warmUpSteps_ + frames) * channels), batch_.end(),
            int16_t{0});
  KLaneState state;
  Weigh(state, 0, warmUpSteps_, nullptr);
  // A mono sound plays on both front channels: its energy counts twice.
  const double channelWeight = channels == 1 ? 2.0 : 1.0;
  const double scale = channelWeight / (kFullScale * kFullScale);
  const size_t wholeSteps = frames / stepFrames_;
  const size_t rest = frames % stepFrames_;
  const size_t restLane = wholeSteps / kLaneSteps, restStep = wholeSteps % kLaneSteps;
  std::vector<double> laneSteps(lanes * kLaneSteps, 0.0);
  for (size_t s = 0; s < kLaneSteps; ++s) {
    const size_t at = warmUpSteps_ + s * stepFrames_;
    double energy[kKLanes] = {};
    if (s == restStep && rest > 0) {
      // The step a part ends in: the lane that ends there counts only the frames it has.
      Weigh(state, at, rest, energy);
      double restEnergy = 0;
      for (size_t c = 0; c < channels; ++c) restEnergy += energy[restLane * channels + c];
      energy_ += restEnergy * scale;
      Weigh(state, at + rest, stepFrames_ - rest, energy);
    } else {
      Weigh(state, at, stepFrames_, energy);
    }
    for (size_t lane = 0; lane < lanes; ++lane) {
      double sum = 0;
      for (size_t c = 0; c < channels; ++c) sum += energy[lane * channels + c];
      laneSteps[lane * kLaneSteps + s] = sum * scale / static_cast<double>(stepFrames_);
    }
  }
  for (size_t i = 0; i < wholeSteps; ++i) {
    steps_.push_back(laneSteps[i]);
    energy_ += laneSteps[i] * static_cast<double>(stepFrames_);
  }
  // The next batch's first lane warms up on the end of this one's last.
  std::copy(batch_.end() - static_cast<std::ptrdiff_t>(warmUpSteps_ * channels), batch_.end(),
            batch_.begin());
  batchFrames_ = 0;
}

void LoudnessMeter::EndPart() {
  if (channels_ == 0) return;
  if (batchFrames_ > 0) ProcessBatch(batchFrames_);
}

Loudness LoudnessMeter::Finish() {
  EndPart();
  Loudness result;
  const bool isShort = steps_.size() < static_cast<size_t>(kStepsPerBlock);
  if (frames_ > 0) {
    // Shorter than one block: the whole sound is the block.
    const double shortMeanSquare = energy_ / static_cast<double>(frames_);
    result.integratedLufs = GatedLoudness(steps_, shortMeanSquare, isShort);
    const double peak = peak_.Finish();
    result.truePeakDbtp = peak > 0 ? 20.0 * std::log10(peak) : -std::numeric_limits<double>::infinity();
  }
  steps_.clear();
  energy_ = 0;
  frames_ = 0;
  channels_ = 0;
  peak_ = TruePeakMeter{};
  return result;
}

}  // namespace audio
