#pragma once
// How much audio the render thread keeps queued in the device buffer. A new sound is written behind
// whatever is queued already, so the less is queued, the sooner a press is heard; too little, and a late
// wake-up of the render thread lets the device run dry. The target is one device period (what the device
// takes between two wake-ups) plus a margin for late wake-ups. The margin starts small, grows by itself
// when a wake-up comes late, and gives back a little after a long clean stretch.
#include <cstdint>

namespace audio {

// The shared-mode period to ask for, in frames, from what the system reports (IAudioClient3): the smallest
// multiple of `fundamental` that is at least `minimum` and at most `maximum`. 0 when the figures admit none.
uint32_t ChooseSharedPeriod(uint32_t fundamental, uint32_t minimum, uint32_t maximum);

class FillTarget {
 public:
  // `periodFrames`: what the device takes per wake-up; `bufferFrames`: the whole device buffer; `rate`:
  // frames per second. A zero period counts as the whole buffer (the buffer is then kept full).
  FillTarget(uint32_t periodFrames, uint32_t bufferFrames, uint32_t rate);

  // Frames to write now, with `padding` frames still queued.
  uint32_t FramesToWrite(uint32_t padding) const { return padding < target_ ? target_ - padding : 0; }

  // What the render thread saw when it woke: the frames still queued, whether the device signalled (rather
  // than a press waking the thread early), whether sound (not silence) was still queued when the thread
  // last wrote, and by how many frames this device wake-up came later than a period after the last one (0
  // when not known). Counts glitches and late wake-ups and moves the margin.
  void Observe(uint32_t padding, bool deviceEvent, bool soundQueued, uint32_t lateFrames = 0);

  uint32_t Period() const { return period_; }
  uint32_t Buffer() const { return buffer_; }
  uint32_t Target() const { return target_; }
  uint32_t Margin() const { return margin_; }
  uint32_t MinimumMargin() const { return minMargin_; }
  uint32_t HighestTarget() const { return highestTarget_; }
  // The device ran dry while a sound played: an audible gap.
  uint64_t Glitches() const { return glitches_; }
  // The device had taken more than a period and half the margin when the thread woke.
  uint64_t LateWakeups() const { return lateWakeups_; }
  uint64_t DeviceEvents() const { return deviceEvents_; }

  // Clean device events after which the margin shrinks by a step (about half a minute of periods).
  uint32_t CleanEventsToShrink() const { return cleanToShrink_; }

 private:
  void SetMargin(uint32_t margin);

  uint32_t period_;
  uint32_t buffer_;
  uint32_t minMargin_;
  uint32_t maxMargin_;
  uint32_t cleanToShrink_;
  uint32_t margin_ = 0;
  uint32_t target_ = 0;
  uint32_t highestTarget_ = 0;
  uint32_t cleanEvents_ = 0;
  uint64_t glitches_ = 0;
  uint64_t lateWakeups_ = 0;
  uint64_t deviceEvents_ = 0;
};

}  // namespace audio
