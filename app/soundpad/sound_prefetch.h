#pragma once
// Loading every slot's sound ahead of the first press: a host presses a button on cue, and the first press
// after start-up must start its sound as soon as any later one does.

namespace soundpad {

// Starts one low-priority thread that decodes the file of each slot of "路径.ini" into the audio engine's
// cache, then ends. Call once the output device is open (the sounds are converted to its rate). Returns at
// once; a slot whose file is missing or no audio is skipped, and the paths are still read at every play.
void StartSoundPrefetch();
// Ends the prefetch for good and waits for its thread at most `timeoutMs`; true when it has ended. Call after
// audio::Free, which stops the decode it may be waiting for.
bool StopSoundPrefetch(unsigned timeoutMs);

}  // namespace soundpad
