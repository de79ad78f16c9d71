#include "app/soundpad/playback.h"

#include <commctrl.h>

#include "app/soundpad/audio_startup.h"
#include "app/soundpad/main_window_layout.h"
#include "app/soundpad/program_folder.h"
#include "app/soundpad/slot_paths.h"
#include "app/soundpad/texts.h"
#include "audio/audio_engine.h"
#include "platform/ini_store.h"
#include "platform/text_encoding.h"

namespace soundpad {

uint32_t CurrentStream = 0;
float OutputVolume = 1.0f;

void PlaySlot(int slot) {
  WaitForAudioStartup();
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
  WaitForAudioStartup();
  audio::ChannelStop(CurrentStream);
  audio::StreamFree(CurrentStream);
}

void StopWithoutFreeing() {
  WaitForAudioStartup();
  audio::ChannelStop(CurrentStream);
}

void FreeAudio() {
  WaitForAudioStartup();
  audio::Free();
}

void ConnectSlotButtons(form::Form& main) {
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    main.OnClick(SlotButtonName(slot), [slot] { PlaySlot(slot); });
  }
}

void ConnectPlaybackControls(form::Form& main) {
  main.OnClick(text::kStopButton, [] { StopPlayback(); });
  main.OnPositionChanged(text::kVolumeSlider, [](LPARAM position) {
    OutputVolume = static_cast<float>(static_cast<double>(position) / 100.0);
    WaitForAudioStartup();
    audio::ChannelSetAttribute(CurrentStream, audio::kAttribVolume, OutputVolume);
  });
}

void SetUpVolume(form::Form& main) {
  OutputVolume = 1.0f;
  SendMessageW(main.Control(text::kVolumeSlider), TBM_SETPOS, TRUE, 100);
}

}  // namespace soundpad
