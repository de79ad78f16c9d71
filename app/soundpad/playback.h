#pragma once
// Playing the sixty sound slots: one sound at a time, each play cutting off the one before.
// A press never waits on the GUI thread for its file: the slot's path is read, the file opened and the
// start of its sound decoded on a worker (press_workers.h), and the sound starts there the moment its first
// frames are ready, at OutputVolume, unless a later press or a stop came meanwhile.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/form.h"

namespace soundpad {

// The stream of the latest press that has started (0 until the first; never reset, a freed handle is
// harmless). Written by the press's worker, under the lock every press and stop takes.
extern std::atomic<uint32_t> CurrentStream;
// The shared volume, 0 silent to 1 full; 1.0 at every start and never stored. GUI thread.
extern float OutputVolume;

// Stops and frees the current sound, then plays the file that key N of "路径.ini" names, from the start,
// at OutputVolume. A slot without a playable file just silences what was playing. Returns at once.
void PlaySlot(int slot);
// The same for the file `pathOf` names, asked on the worker (empty: no file): a press as PlaySlot makes it,
// for the benchmarks.
void PlayPress(std::function<std::wstring()> pathOf);
// Stops and frees the current sound; a press still opening its file stays silent.
void StopPlayback();
// The main window's close request: stops the sound without freeing it.
void StopWithoutFreeing();
// Sets OutputVolume, for the sound playing and the presses to come.
void SetOutputVolume(float volume);
// Releases the output device and every stream (main window destruction).
void FreeAudio();

// Connects the sixty slot buttons' clicks to PlaySlot.
void ConnectSlotButtons(form::Form& main);
// Connects "停止播放" and the volume slider.
void ConnectPlaybackControls(form::Form& main);
// Start-up: OutputVolume = 1.0 and the slider at 100.
void SetUpVolume(form::Form& main);

}  // namespace soundpad
