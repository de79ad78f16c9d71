#include "audio/fill_target.h"

#include <algorithm>

namespace audio {

uint32_t ChooseSharedPeriod(uint32_t fundamental, uint32_t minimum, uint32_t maximum) {
  if (fundamental == 0 || minimum > maximum) return 0;
  const uint64_t multiples = (static_cast<uint64_t>(minimum) + fundamental - 1) / fundamental;
  const uint64_t period = std::max<uint64_t>(1, multiples) * fundamental;
  return period <= maximum ? static_cast<uint32_t>(period) : 0;
}

FillTarget::FillTarget(uint32_t periodFrames, uint32_t bufferFrames, uint32_t rate)
    : period_(periodFrames == 0 || periodFrames > bufferFrames ? bufferFrames : periodFrames),
      buffer_(bufferFrames) {
  // Half a period, and never under 2 ms: below that a wake-up a little late already empties the device.
  const uint32_t twoMs = rate / 500;
  maxMargin_ = buffer_ - period_;
  minMargin_ = std::min(maxMargin_, std::max(period_ / 2, twoMs));
  cleanToShrink_ = period_ == 0 ? 1 : std::max<uint32_t>(1, static_cast<uint32_t>(30ull * rate / period_));
  SetMargin(minMargin_);
}

void FillTarget::SetMargin(uint32_t margin) {
  margin_ = std::clamp(margin, minMargin_, maxMargin_);
  target_ = period_ + margin_;
  highestTarget_ = std::max(highestTarget_, target_);
}

void FillTarget::Observe(uint32_t padding, bool deviceEvent, bool soundQueued, uint32_t lateFrames) {
  if (deviceEvent) ++deviceEvents_;
  const bool ranDry = padding == 0 && soundQueued;
  if (ranDry) ++glitches_;
  // After a device event the queue should hold about the margin: the target written last time, less the
  // period the device has taken since. Much less means the thread woke late (or the device took more than
  // a period); the margin grows by what was missing, so the same delay next time finds audio enough. An
  // empty queue hides how much was missing: the lateness of the wake-up tells it then. One wake-up moves
  // the margin by two periods at most, so a single stall of the whole machine does not hold the latency
  // up for minutes.
  const bool late = deviceEvent && padding < margin_ / 2;
  if (late) ++lateWakeups_;
  if (ranDry || late) {
    const uint32_t missing =
        std::min(std::max(margin_ > padding ? margin_ - padding : 0, lateFrames), 2 * period_);
    const uint32_t step = std::max({missing, period_ / 4, 1u});
    SetMargin(margin_ + (ranDry ? std::max(step, period_ / 2) : step));
    cleanEvents_ = 0;
    return;
  }
  if (!deviceEvent || margin_ <= minMargin_) return;
  if (++cleanEvents_ >= cleanToShrink_) {
    cleanEvents_ = 0;
    // A quarter of what the margin grew by, and at least an eighth of a period.
    const uint32_t step = std::max({(margin_ - minMargin_) / 4, period_ / 8, 1u});
    SetMargin(margin_ > step ? margin_ - step : 0);
  }
}

}  // namespace audio
