#pragma once
// Instrumentation for latency measurement (bench/audio_latency.cpp).
#include <cstdint>

namespace audio {

// Called on the render thread right after the device buffer holding the first frame of a (re)started stream
// was released to the device: `qpc` is the QueryPerformanceCounter value then, `queuedAheadMs` the audio
// already queued in the device buffer ahead of that first frame. Must return quickly and must not call the
// engine (Free waits for the render thread while holding the engine's lock).
using FirstFrameHook = void (*)(uint32_t handle, int64_t qpc, double queuedAheadMs, void* context);

}  // namespace audio
