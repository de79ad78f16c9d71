#pragma once
// MP3 decoding through the MPEG Layer-3 codec of the audio compression manager (msacm32), for systems
// without Media Foundation. The frames are read from the file as they are, behind any tags.
#include <windows.h>

#include <cstdint>

#include "audio/pcm_sink.h"

namespace audio {

// Decodes the MPEG audio frames between byte offsets `begin` and `end` of `file` to 16-bit PCM at their own
// rate and channels, at most kMaxSoundSeconds, handing each decoded piece to `sink`. Fails when the system
// has no Layer-3 codec or not a single frame decodes.
bool DecodeMp3WithAcm(HANDLE file, uint64_t begin, uint64_t end, PcmSink& sink);

}  // namespace audio
