#include "app/soundpad/sound_prefetch.h"

#include <windows.h>

#include <atomic>
#include <set>
#include <string>

#include "app/soundpad/audio_startup.h"
#include "app/base/program_folder.h"
#include "app/soundpad/slot_paths.h"
#include "app/soundpad/slot_sound_path.h"
#include "app/soundpad/texts.h"
#include "audio/audio_engine.h"
#include "platform/ini_store.h"
#include "platform/text_encoding.h"

namespace soundpad {
namespace {

HANDLE gThread = nullptr;
std::atomic<bool> gStop{false};

DWORD WINAPI PrefetchSlots(void*) {
  // The paths re-based and the device open (sounds are kept at its rate): both may still be under way.
  WaitForAudioStartup();
  const std::wstring file = base::ProgramPath(text::kSlotPathsFile);
  const std::string section = platform::ToGbk(text::kSlotSection);
  // Slots often share a file (and every unassigned slot names the same folder): each path is loaded once.
  std::set<std::wstring> done;
  for (int slot = 1; slot <= kSlotCount && !gStop.load(std::memory_order_acquire); ++slot) {
    const std::wstring path = SlotSoundPath(platform::IniRead(file, section, std::to_string(slot)));
    if (path.empty() || !done.insert(path).second) continue;
    audio::Prefetch(path);
  }
  return 0;
}

}  // namespace

void StartSoundPrefetch() {
  if (gThread != nullptr) return;
  gThread = CreateThread(nullptr, 0, &PrefetchSlots, nullptr, CREATE_SUSPENDED, nullptr);
  if (gThread == nullptr) return;
  // Below the GUI thread, so the start-up and a press that comes early are not slowed by it.
  SetThreadPriority(gThread, THREAD_PRIORITY_LOWEST);
  ResumeThread(gThread);
}

bool StopSoundPrefetch(unsigned timeoutMs) {
  if (gThread == nullptr) return true;
  gStop.store(true, std::memory_order_release);
  // The decode under way has been stopped by the engine's Free; the thread ends before its next slot.
  if (WaitForSingleObject(gThread, timeoutMs) != WAIT_OBJECT_0) return false;
  CloseHandle(gThread);
  gThread = nullptr;
  return true;
}

}  // namespace soundpad
