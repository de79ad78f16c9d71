#pragma once
// Start-up work that only feeds the audio engine runs beside the GUI thread, so that the main window's
// creation handler does not wait for it: re-basing the slot paths in "路径.ini" (which every play reads) and
// opening the output device (after which the sound prefetch starts). The file ends up exactly as if the work
// had run in the handler, and whatever depends on it waits for it first.
// Opening a device, at start-up or when the host picks another one, never runs on the GUI thread: a device
// that hangs in its driver would freeze the window and every hotkey. A press while an open is under way
// waits for it on its own worker, and plays as soon as the open ends (see playback.cpp).
#include <functional>

namespace soundpad {

// Runs `normalise` (the slot path re-basing) on a worker thread.
void NormaliseSlotPathsInBackground(void (*normalise)());
// Runs `open` (an audio::Init) on a worker thread of its own, once the slot paths are done. With
// `freeFirst` the engine is freed first, on that thread too (a new choice of device).
void OpenOutputDeviceInBackground(std::function<void()> open, bool freeFirst = false);

// Asks the audio system for its outputs once, on a worker thread: the first question loads the system's
// audio modules and reaches its sound service, which takes a good while; asked beside the opening animation,
// it no longer falls inside the main window's creation handler, whose device list asks the same question.
// The answer itself is not kept beyond the engine's usual second.
void ListOutputDevicesAhead();
// Waits until the slot paths are re-based (at once when that never started, or is done).
void WaitForSlotPaths();
// Waits until the slot paths are re-based and the output device is open (both bounded). For workers that
// need the device's rate, such as the sound prefetch.
void WaitForAudioStartup();
// Waits until the device open started last has ended, at most `timeoutMs`; true when it has (or none was
// started). For the program's end: an open still running would open the engine again after its last Free.
bool WaitForDeviceOpens(unsigned long timeoutMs);
// For a press's worker: waits until the slot paths are re-based and the device open started last has
// ended, at most `timeoutMs` in all; false when they have not by then.
bool WaitForAudioReady(unsigned long timeoutMs);

}  // namespace soundpad
