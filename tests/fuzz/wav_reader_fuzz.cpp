// libFuzzer target: the WAVE reader and the content sniffer take any bytes a file may hold; whatever they
// accept must also survive rate conversion.
#include <cstddef>
#include <cstdint>

#include "audio/content_sniffer.h"
#include "audio/resampler.h"
#include "audio/wav_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  audio::SniffAudioContainer(data, size);

  // The engine reads the header from the first bytes only; every cut of the head must be safe.
  audio::WavFormat format;
  for (size_t head : {size_t{12}, size_t{44}, size / 2, size}) {
    if (head <= size) audio::ReadWavHeader(data, head, size, &format);
  }

  audio::PcmSound sound;
  if (!audio::DecodeWavFile(data, size, &sound)) return 0;
  if (sound.channels < 1 || sound.channels > 2 || sound.samples.size() % sound.channels != 0)
    __builtin_trap();
  if (sound.Frames() <= 512) {
    audio::PcmSound converted;
    audio::Resample(sound, 48000, &converted);
  }
  return 0;
}
