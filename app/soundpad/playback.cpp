#include "app/soundpad/playback.h"

#include <commctrl.h>

#include "app/soundpad/audio_startup.h"
#include "app/soundpad/main_window_layout.h"
#include "app/soundpad/program_folder.h"
#include "app/soundpad/slot_paths.h"
#include "app/soundpad/sound_prefetch.h"
#include "app/soundpad/texts.h"
#include "audio/audio_engine.h"
#include "platform/ini_store.h"
#include "platform/text_encoding.h"

namespace soundpad {

uint32_t CurrentStream = 0;
float OutputVolume = 1.0f;

namespace {

// A click that came while the output device was still opening: played when the open ends, unless it is
// older than this by then (a device that took that long to open is not what the host pressed for).
constexpr ULONGLONG kKeptClickMs = 2000;
// The prefetch thread ends at once once the engine is freed; the wait for it is bounded all the same.
constexpr unsigned kPrefetchStopMs = 2000;

form::Form* gMain = nullptr;
int gKeptSlot = 0;  // GUI thread only
ULONGLONG gKeptAt = 0;

void PlayKeptClick() {
  const int slot = gKeptSlot;
  gKeptSlot = 0;
  if (slot != 0 && GetTickCount64() - gKeptAt <= kKeptClickMs) PlaySlot(slot);
}

// On the thread that opened the device.
void OnDeviceOpened() {
  if (gMain != nullptr) gMain->Post(&PlayKeptClick);
}

}  // namespace

void PlaySlot(int slot) {
  // Never waits for a device that is slow to open: the click is kept and played when the open ends.
  if (!AudioReadyForClick()) {
    gKeptSlot = slot;
    gKeptAt = GetTickCount64();
    return;
  }
  gKeptSlot = 0;
  audio::ChannelStop(CurrentStream);
  audio::StreamFree(CurrentStream);
  // Read at every play, so a hand-edited "路径.ini" takes effect at the next click.
  std::string path = platform::IniRead(platform::ToGbk(ProgramPath(text::kSlotPathsFile)),
                                       platform::ToGbk(text::kSlotSection), std::to_string(slot));
  CurrentStream = audio::StreamCreateFile(path);
  audio::ChannelPlay(CurrentStream, /*restart=*/true);
  audio::ChannelSetAttribute(CurrentStream, audio::kAttribVolume, OutputVolume);
}

void StopPlayback() {
  gKeptSlot = 0;
  audio::ChannelStop(CurrentStream);
  audio::StreamFree(CurrentStream);
}

void StopWithoutFreeing() {
  gKeptSlot = 0;
  audio::ChannelStop(CurrentStream);
}

void FreeAudio() {
  gKeptSlot = 0;
  // A device chosen just before the end may still be opening on its worker: it is let finish first (an
  // ordinary open takes well under this), or it would open the engine again after this Free, with its
  // threads running on while the process ends.
  constexpr unsigned long kOpenAtEndWaitMs = 3000;
  WaitForDeviceOpens(kOpenAtEndWaitMs);
  audio::Free();
  StopSoundPrefetch(kPrefetchStopMs);
}

void ConnectSlotButtons(form::Form& main) {
  gMain = &main;
  SetDeviceOpenedHook(&OnDeviceOpened);
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    main.OnClick(SlotButtonName(slot), [slot] { PlaySlot(slot); });
  }
}

void ConnectPlaybackControls(form::Form& main) {
  main.OnClick(text::kStopButton, [] { StopPlayback(); });
  main.OnPositionChanged(text::kVolumeSlider, [](LPARAM position) {
    OutputVolume = static_cast<float>(static_cast<double>(position) / 100.0);
    audio::ChannelSetAttribute(CurrentStream, audio::kAttribVolume, OutputVolume);
  });
}

void SetUpVolume(form::Form& main) {
  OutputVolume = 1.0f;
  SendMessageW(main.Control(text::kVolumeSlider), TBM_SETPOS, TRUE, 100);
}

}  // namespace soundpad
