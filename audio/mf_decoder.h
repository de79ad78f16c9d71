#pragma once
// Decoding through Media Foundation's Source Reader: MP3, WMA, AAC/M4A, FLAC and compressed WAVE, as far
// as the system has decoders for them. The container is told to the system from the content, because its
// source resolver picks a parser by extension first.
#include <string>

#include "audio/content_sniffer.h"
#include "audio/pcm_sink.h"
#include "audio/pcm_sound.h"

struct IMFSourceReader;

namespace audio {

// Starts Media Foundation for the process and COM on the calling thread, so the first decode does not pay
// for loading the platform. False when Media Foundation is not available.
bool WarmUpMediaFoundation();

// Decodes the file at `path` to 16-bit PCM at its own rate, folded to one or two channels, to its end
// however long, handing each decoded buffer to `sink` as it comes. Where the format changes inside the
// file, the sink is begun again in the new one. Fails when the system cannot open it or not a single frame
// decodes.
bool DecodeWithMediaFoundation(const std::wstring& path, AudioContainer container, PcmSink& sink);

// The same from a Source Reader whose audio stream is selected (the first audio stream).
bool DecodeSourceReader(IMFSourceReader* reader, PcmSink& sink);

}  // namespace audio
