#pragma once
// Whether a file holds audio the audio engine opens, judged from its content as the engine judges it before
// decoding: the stretch between its tags must start with a container the engine knows. Names do not count:
// every imported sound is stored as ".mp3", whatever it holds.
#include <cstdint>

#include "audio/audio_tags.h"

namespace soundpad {

// `read` reads bytes of the file, which holds `fileSize` bytes. False for an empty file, a file of nothing
// but tags and content of no known audio container.
bool HoldsKnownAudio(audio::ReadBytesFn read, void* context, uint64_t fileSize);

}  // namespace soundpad
