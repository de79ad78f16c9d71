#pragma once
// Playing the sixty sound slots: one sound at a time, each play cutting off the one before.
#include <cstdint>

#include "platform/form.h"

namespace soundpad {

// The one stream that may be playing (0 until the first play; never reset, a freed handle is harmless).
extern uint32_t CurrentStream;
// The shared volume, 0 silent to 1 full; 1.0 at every start and never stored.
extern float OutputVolume;

// Stops and frees the current sound, then plays the file that key N of "路径.ini" names, from the start,
// at OutputVolume. A slot without a playable file just silences what was playing.
void PlaySlot(int slot);
// Stops and frees the current sound.
void StopPlayback();
// The main window's close request: stops the sound without freeing it.
void StopWithoutFreeing();
// Releases the output device and every stream (main window destruction).
void FreeAudio();

// Connects the sixty slot buttons' clicks to PlaySlot.
void ConnectSlotButtons(form::Form& main);
// Connects "停止播放" and the volume slider.
void ConnectPlaybackControls(form::Form& main);
// Start-up: OutputVolume = 1.0 and the slider at 100.
void SetUpVolume(form::Form& main);

}  // namespace soundpad
