#pragma once
// Start-up work that only feeds the audio engine runs beside the GUI thread, so that the main window's
// creation handler does not wait for it: re-basing the slot paths in "路径.ini" (which every play reads) and
// opening the output device (after which the sound prefetch starts). The file ends up exactly as if the work
// had run in the handler, and whatever depends on it waits for it first: a click or a hotkey in the very
// first moment after the window appears plays as it would have.
namespace soundpad {

// Runs `normalise` (the slot path re-basing) on a worker thread.
void NormaliseSlotPathsInBackground(void (*normalise)());
// Opens output device `device` (see audio::Init) on a worker thread, once the slot paths are done.
void OpenOutputDeviceInBackground(int device);

// Waits until the slot paths are re-based (at once when that never started, or is done).
void WaitForSlotPaths();
// Waits until the slot paths are re-based and the output device is open. Every call that plays, stops or
// frees sound, or reopens the device, comes through here first.
void WaitForAudioStartup();

}  // namespace soundpad
