#pragma once
// What the output stream is doing, for measurements and tests: the stream's kind, how much audio the render
// thread keeps queued ahead of a new sound, and the gaps and late wake-ups it has seen.
#include <cstdint>

namespace audio {

struct OutputStats {
  bool open = false;
  // Opened at the smallest period the system offers (Windows 10 and later); otherwise at the default one.
  bool smallestPeriod = false;
  // Buffered the plain way, for comparison (WasapiOutput::SetPlainBuffering).
  bool plainBuffering = false;
  uint32_t rate = 0;
  uint32_t periodFrames = 0;
  uint32_t bufferFrames = 0;
  uint32_t targetFrames = 0;         // queued after each write: a period and the margin
  uint32_t highestTargetFrames = 0;  // the most the margin ever grew to
  uint64_t glitches = 0;             // the device ran dry while a sound played
  uint64_t lateWakeups = 0;
  uint64_t deviceEvents = 0;
  uint32_t longestWakeGapUs = 0;  // the longest time between two device wake-ups of the render thread
};

}  // namespace audio
