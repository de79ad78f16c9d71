#include "app/soundpad/playback.h"

#include <commctrl.h>

#include <mutex>

#include "app/base/program_folder.h"
#include "app/soundpad/audio_startup.h"
#include "app/soundpad/loudness_memory.h"
#include "app/soundpad/press_workers.h"
#include "app/soundpad/slot_buttons.h"
#include "app/soundpad/slot_paths.h"
#include "app/soundpad/slot_sound_path.h"
#include "app/soundpad/sound_prefetch.h"
#include "app/soundpad/texts.h"
#include "audio/audio_engine.h"
#include "platform/ini_store.h"
#include "platform/text_encoding.h"

namespace soundpad {

std::atomic<uint32_t> CurrentStream{0};
float OutputVolume = 1.0f;

namespace {

// A press that came while the output device was still opening is played when the open ends, unless it is
// older than this by then (a device that took that long to open is not what the host pressed for).
constexpr ULONGLONG kKeptClickMs = 2000;
// The prefetch thread ends at once once the engine is freed; the wait for it is bounded all the same.
constexpr unsigned kPrefetchStopMs = 2000;

// The presses' shared state. Every press and stop counts itself here, so a worker knows whether its press
// is still the latest when its sound is ready; the play and its volume happen under the lock, so that no
// press or stop can come between the check and the start. Held for engine calls only, which never wait
// for a device or a thread. Taken before the engine's own lock, never after it.
struct Presses {
  std::mutex lock;
  uint64_t latest = 0;
  float volume = 1.0f;
};

Presses& ThePresses() {
  static Presses* presses = new Presses;  // press workers may run on into the end of the process
  return *presses;
}

bool StillLatest(uint64_t press) {
  Presses& p = ThePresses();
  std::lock_guard<std::mutex> guard(p.lock);
  return press == p.latest;
}

// On a press worker: waits for the device (within the press's time to live), reads where the file is and
// creates its stream, then starts it if no later press or stop came meanwhile.
void OpenAndPlay(uint64_t press, ULONGLONG pressedAt, const std::function<std::wstring()>& pathOf) {
  const ULONGLONG waited = GetTickCount64() - pressedAt;
  if (!StillLatest(press) || waited > kKeptClickMs) return;
  if (!WaitForAudioReady(static_cast<unsigned long>(kKeptClickMs - waited)) || !StillLatest(press)) return;
  const std::wstring path = pathOf();
  const uint32_t stream = path.empty() ? 0 : audio::StreamCreateFile(path);
  // 音量均衡: the gain its sound was measured for ahead; a sound not measured yet plays as it is.
  const float gain = PressGain(stream);
  {
    Presses& p = ThePresses();
    std::lock_guard<std::mutex> guard(p.lock);
    if (press == p.latest) {
      CurrentStream = stream;
      if (gain != 1.0f) audio::ChannelSetAttribute(stream, audio::kAttribGain, gain);
      audio::ChannelPlay(stream, /*restart=*/true);
      // Right after the play: the engine holds the sound's first buffer until this has landed.
      audio::ChannelSetAttribute(stream, audio::kAttribVolume, p.volume);
      return;
    }
  }
  audio::StreamFree(stream);
}

// Counts a new press or stop and silences what played: stops (and frees) the current sound.
uint64_t CutOff(bool free) {
  Presses& p = ThePresses();
  std::lock_guard<std::mutex> guard(p.lock);
  const uint32_t current = CurrentStream;
  audio::ChannelStop(current);
  if (free) audio::StreamFree(current);
  return ++p.latest;
}

}  // namespace

void PlaySlot(int slot) {
  // Read at every play, so a hand-edited "路径.ini" takes effect at the next click.
  PlayPress([slot] {
    return SlotSoundPath(platform::IniRead(base::ProgramPath(text::kSlotPathsFile),
                                           platform::ToGbk(text::kSlotSection), std::to_string(slot)));
  });
}

void PlayPress(std::function<std::wstring()> pathOf) {
  const uint64_t press = CutOff(/*free=*/true);
  const ULONGLONG pressedAt = GetTickCount64();
  RunBesideGui([press, pressedAt, pathOf = std::move(pathOf)] { OpenAndPlay(press, pressedAt, pathOf); });
}

void StopPlayback() { CutOff(/*free=*/true); }

void StopWithoutFreeing() { CutOff(/*free=*/false); }

void SetOutputVolume(float volume) {
  OutputVolume = volume;
  Presses& p = ThePresses();
  std::lock_guard<std::mutex> guard(p.lock);
  p.volume = volume;
  audio::ChannelSetAttribute(CurrentStream, audio::kAttribVolume, volume);
}

void FreeAudio() {
  CutOff(/*free=*/false);
  // A device chosen just before the end may still be opening on its worker: it is let finish first (an
  // ordinary open takes well under this), or it would open the engine again after this Free, with its
  // threads running on while the process ends.
  constexpr unsigned long kOpenAtEndWaitMs = 3000;
  WaitForDeviceOpens(kOpenAtEndWaitMs);
  audio::Free();
  StopSoundPrefetch(kPrefetchStopMs);
}

void ConnectSlotButtons(form::Form& main) {
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    main.OnClick(SlotButtonName(slot), [slot] { PlaySlot(slot); });
  }
}

void ConnectPlaybackControls(form::Form& main) {
  main.OnClick(text::kStopButton, [] { StopPlayback(); });
  main.OnPositionChanged(text::kVolumeSlider, [](LPARAM position) {
    SetOutputVolume(static_cast<float>(static_cast<double>(position) / 100.0));
  });
}

void SetUpVolume(form::Form& main) {
  SetOutputVolume(1.0f);
  SendMessageW(main.Control(text::kVolumeSlider), TBM_SETPOS, TRUE, 100);
}

}  // namespace soundpad
