#include "audio/monitor_mix.h"

#include <algorithm>

#include "audio/sound_mixer.h"

namespace audio {
namespace {

// Converted frames kept ready beyond a buffer, so the next buffer seldom needs a new piece of input.
constexpr size_t kConvertAhead = 512;

void RestartConversion(MonitorVoice& voice) {
  voice.converter.Start(voice.sound->rate, voice.outRate, voice.sound->Channels());
  voice.converted.clear();
  voice.convertedAt = 0;
  voice.fed = 0;
  voice.flushed = false;
}

size_t ConvertedLeft(const MonitorVoice& voice) {
  return voice.converted.size() / voice.sound->Channels() - voice.convertedAt;
}

// Converts source frames until `frames` converted frames wait to be mixed, the sound has all gone through,
// or the decoder has nothing more yet.
void ConvertAhead(MonitorVoice& voice, size_t frames) {
  const size_t channels = voice.sound->Channels();
  if (voice.convertedAt > 0) {
    voice.converted.erase(
        voice.converted.begin(),
        voice.converted.begin() + static_cast<std::ptrdiff_t>(voice.convertedAt * channels));
    voice.convertedAt = 0;
  }
  const DecodedSound& sound = *voice.sound;
  // A long sound frees what its readers have left behind: the voice says where it reads while it converts
  // (decoded_sound.h), and trails no further than the window the main output's voice drives.
  uint64_t readableEnd = 0;
  voice.fed = sound.BeginRead(voice.reader, voice.fed, &readableEnd);
  while (!voice.flushed && ConvertedLeft(voice) < frames + kConvertAhead) {
    size_t count = 0;
    const int16_t* run = nullptr;
    if (voice.fed < readableEnd) {
      const size_t wanted =
          static_cast<size_t>(std::min<uint64_t>(frames + kConvertAhead, readableEnd - voice.fed));
      run = sound.Run(voice.fed, wanted, &count);
    }
    if (count > 0) {
      voice.converter.Push(run, count, &voice.converted);
      voice.fed += count;
      continue;
    }
    if (sound.Complete() && voice.fed >= sound.Frames()) {
      voice.converter.Finish(&voice.converted);
      voice.flushed = true;
    }
    break;
  }
  sound.EndRead(voice.reader, voice.fed);
}

}  // namespace

MonitorVoice::MonitorVoice(uint32_t handleIn, std::shared_ptr<const DecodedSound> soundIn, uint32_t outRateIn,
                           std::shared_ptr<const Voice> pairedIn)
    : Voice(handleIn, std::move(soundIn)),
      outRate(outRateIn),
      paired(std::move(pairedIn)),
      converting(sound->rate != outRateIn) {
  if (!converting) return;
  RestartConversion(*this);
  // Room for a few buffers, so the render thread seldom grows it.
  converted.reserve(size_t{8192} * sound->Channels());
}

bool AnyMonitorVoiceSounding(const VoiceList& voices) {
  for (const auto& entry : voices) {
    const auto& voice = static_cast<const MonitorVoice&>(*entry);
    if (!voice.playing.load(std::memory_order_acquire)) continue;
    if (voice.restarts.load(std::memory_order_acquire) != voice.restartsSeen) return true;
    if (!voice.converting && (voice.position < voice.sound->Frames() || !voice.sound->Complete()))
      return true;
    if (voice.converting && (!voice.flushed || ConvertedLeft(voice) > 0)) return true;
  }
  return false;
}

bool RenderMonitorVoices(const VoiceList& voices, uint32_t outRate, float* out, size_t frames, int channels,
                         StartedVoices* started, int64_t now, int64_t heardAt, int64_t ticksPerSecond,
                         double* startShiftMs) {
  if (ticksPerSecond <= 0) ticksPerSecond = 1;
  std::fill(out, out + frames * channels, 0.0f);
  bool audible = false;
  for (const auto& entry : voices) {
    auto& voice = static_cast<MonitorVoice&>(*entry);
    if (!voice.playing.load(std::memory_order_acquire)) continue;
    // Read before the volume, as on the main output: a released hold brings the volume stored before it.
    if (voice.holdUntil.load(std::memory_order_acquire) > now) continue;
    const uint32_t restarts = voice.restarts.load(std::memory_order_acquire);
    if (restarts != voice.restartsSeen) {
      voice.restartsSeen = restarts;
      voice.position = 0;
      voice.appliedVolume = -1.0f;
      if (voice.converting) RestartConversion(voice);
      voice.aligning = voice.paired != nullptr && heardAt != 0;
      voice.alignUntil = now + kAlignWaitMs * ticksPerSecond / 1000;
    }
    // A device that came back at another rate gets new voices; these are left silent meanwhile.
    if (voice.outRate != outRate) continue;
    const bool starts = voice.position == 0;
    size_t lead = 0;      // frames of silence in `out` before the voice
    int64_t skipped = 0;  // frames of the sound left out at its start, at the device's rate
    if (voice.aligning) {
      const int64_t pairedHeard = voice.paired->firstHeardAt.load(std::memory_order_acquire);
      if (pairedHeard == 0 && now < voice.alignUntil) continue;
      voice.aligning = false;
      if (pairedHeard != 0) {
        // Positive: the main output's first frame leaves the device that many frames after this buffer's.
        const int64_t offset = (pairedHeard - heardAt) * static_cast<int64_t>(outRate) / ticksPerSecond;
        if (offset >= static_cast<int64_t>(frames)) {
          voice.aligning = true;  // it starts in a later buffer
          continue;
        }
        if (offset > 0) {
          lead = static_cast<size_t>(offset);
        } else if (offset < 0 && voice.converting) {
          skipped = -offset;
          voice.fed = static_cast<uint64_t>(-offset * static_cast<int64_t>(voice.sound->rate) / outRate);
        } else if (offset < 0) {
          skipped = -offset;
          voice.position = static_cast<uint64_t>(-offset);
        }
      }
    }
    const float target = voice.volume.load(std::memory_order_relaxed);
    const float from = voice.appliedVolume < 0 ? target : voice.appliedVolume;
    const DecodedSound& sound = *voice.sound;
    const int soundChannels = sound.Channels();
    const float step = (target - from) / static_cast<float>(frames - lead);
    float gain = from;
    size_t mixed = 0;
    if (voice.converting) {
      ConvertAhead(voice, frames - lead);
      const size_t count = std::min(frames - lead, ConvertedLeft(voice));
      if (count > 0) {
        gain = MixSamples(voice.converted.data() + voice.convertedAt * soundChannels, soundChannels, count,
                          gain, step, out + lead * channels, channels);
        voice.convertedAt += count;
        mixed = count;
      }
    } else {
      // As on the main output, the read of a long sound is bracketed so that the window stays under it.
      uint64_t readableEnd = 0;
      const uint64_t startPosition = sound.BeginRead(voice.reader, voice.position, &readableEnd);
      while (lead + mixed < frames && startPosition + mixed < readableEnd) {
        size_t count = 0;
        const size_t wanted = static_cast<size_t>(
            std::min<uint64_t>(frames - lead - mixed, readableEnd - (startPosition + mixed)));
        const int16_t* run = sound.Run(startPosition + mixed, wanted, &count);
        if (count == 0) break;
        gain = MixSamples(run, soundChannels, count, gain, step, out + (lead + mixed) * channels, channels);
        mixed += count;
      }
      // Where the voice goes on from, the converting path counts device frames in `position` instead.
      voice.position = startPosition;
      sound.EndRead(voice.reader, startPosition + mixed);
    }
    if (mixed == 0) continue;
    voice.position += mixed;
    voice.appliedVolume = lead + mixed == frames ? target : gain;
    audible = true;
    if (starts && started != nullptr && started->count < StartedVoices::kCapacity) {
      if (startShiftMs != nullptr)
        startShiftMs[started->count] =
            1000.0 * (static_cast<double>(lead) - static_cast<double>(skipped)) / outRate;
      started->handles[started->count++] = voice.handle;
    }
  }
  return audible;
}

}  // namespace audio
