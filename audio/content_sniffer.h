#pragma once
// Tells an audio file's format from its first bytes, whatever its name says. Hosts keep MP3s named .wav
// and WAVEs named .mp3, and every imported sound is stored as ".mp3"; the system's decoders choose by
// extension unless told the format.
#include <cstddef>
#include <cstdint>

namespace audio {

enum class AudioContainer { kUnknown, kWave, kMpegAudio, kAdts, kFlac, kAsf, kMp4, kOgg, kAmr };

// `head`: the first bytes of the file (4 KB or more tells MPEG audio behind large ID3 tags best).
AudioContainer SniffAudioContainer(const uint8_t* head, size_t size);

// The usual extension (".mp3") and MIME type ("audio/mpeg") of a container; empty for kUnknown.
const char* ContainerExtension(AudioContainer container);
const char* ContainerMimeType(AudioContainer container);

}  // namespace audio
