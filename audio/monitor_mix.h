#pragma once
// The monitor output's side of mixing. The monitor plays the same decoded sounds as the main output, kept
// at the main device's rate; when the monitor's device runs at another rate, each of its voices converts
// what it reads as it plays, so a press never waits for a second decode. Every voice here is paired with a
// voice of the main output (monitor_output.h), whose requests (play, stop, restart, volume, hold) it
// mirrors; its position and its conversion belong to the monitor's render thread alone.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/resampler.h"
#include "audio/voice.h"

namespace audio {

struct MonitorVoice : Voice {
  // `outRate` is the monitor device's rate; the conversion is set up here, off the render thread. `pairedIn`
  // is the main output's voice (null: none), whose start this one lines up with.
  MonitorVoice(uint32_t handleIn, std::shared_ptr<const DecodedSound> soundIn, uint32_t outRateIn,
               std::shared_ptr<const Voice> pairedIn = nullptr);

  const uint32_t outRate;
  const std::shared_ptr<const Voice> paired;
  const bool converting;  // the sound's rate differs from the device's

  // Render thread only, while converting: the converted frames not mixed yet start at `convertedAt`
  // (frames) in `converted`; `fed` source frames have gone into the converter; `flushed` once its last
  // frames came out after the whole sound went in.
  RateConverter converter;
  std::vector<int16_t> converted;
  size_t convertedAt = 0;
  uint64_t fed = 0;  // 64-bit, as the position: a long sound passes 2^32 frames
  bool flushed = false;
  // Render thread only: a start from the beginning waits to be lined up with the paired voice's first frame
  // until `alignUntil` at the latest.
  bool aligning = false;
  int64_t alignUntil = 0;
};

// How long a start waits for the paired voice's first frame before it plays alone (the main output may be
// lost or hang); that frame normally comes within a device period.
inline constexpr int64_t kAlignWaitMs = 100;

// Whether a voice of the list (all MonitorVoice) plays or is about to. Render thread only.
bool AnyMonitorVoiceSounding(const VoiceList& voices);

// As RenderVoices, for a list of MonitorVoice on a device running at `outRate` frames per second: clears
// `out`, mixes every playing voice into it at the device's rate and advances them. A voice waits at the end
// of what has been decoded (and converted) so far. `now` and `heardAt` (when the first frame of `out` leaves
// the device) count `ticksPerSecond` ticks a second. A start from the beginning is placed so that its first
// frame leaves the device when its paired voice's did on the main output: after silence when the main
// output has more queued ahead, a few frames into the sound when it has less.
// `startShiftMs`, when given, receives for each voice reported in `started` how much later (negative:
// sooner) than the first frame of `out` the sound's own first frame leaves the device.
bool RenderMonitorVoices(const VoiceList& voices, uint32_t outRate, float* out, size_t frames, int channels,
                         StartedVoices* started, int64_t now, int64_t heardAt, int64_t ticksPerSecond,
                         double* startShiftMs = nullptr);

}  // namespace audio
