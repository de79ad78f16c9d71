#pragma once
// MP3 decoding through the MPEG Layer-3 codec of the audio compression manager (msacm32): for systems
// without Media Foundation, and for files of MP3s joined in different formats, which the codec decodes part
// by part. The frames are read from the file as they are, behind any tags.
#include <windows.h>

#include <cstdint>
#include <vector>

#include "audio/mpeg_segments.h"
#include "audio/pcm_sink.h"

namespace audio {

// Decodes the MPEG audio frames between byte offsets `begin` and `end` of `file` to 16-bit PCM at their own
// rate and channels, to the end however long, handing each decoded piece to `sink`. Fails when the system
// has no Layer-3 codec or not a single frame decodes.
bool DecodeMp3WithAcm(HANDLE file, uint64_t begin, uint64_t end, PcmSink& sink);

// The same for the parts of a file as ScanMpegSegments found them: each part through a codec stream of its
// own, the sink begun again in each part's format. The sink's End comes once the last part is decoded to
// its end. Fails at once when a part is not Layer III.
bool DecodeMp3WithAcm(HANDLE file, const std::vector<MpegSegment>& segments, PcmSink& sink);

// Reads `size` bytes at `offset` of `file` (a HANDLE), as ScanMpegSegments reads.
bool ReadFileBytes(void* file, uint64_t offset, uint8_t* buffer, size_t size);

}  // namespace audio
