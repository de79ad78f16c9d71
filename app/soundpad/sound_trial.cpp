#include "app/soundpad/sound_trial.h"

#include <windows.h>

#include <memory>
#include <mutex>

#include "audio/audio_engine.h"
#include "audio/sound_cache.h"
#include "audio/sound_loader.h"

namespace soundpad {
namespace {

// Any rate the decoders convert to serves for a trial.
constexpr uint32_t kTrialRate = 44100;

struct TrialJob {
  form::Form* window;
  std::wstring path;
  std::function<void(bool)> done;
};

DWORD WINAPI TrialThread(void* param) {
  std::unique_ptr<TrialJob> job(static_cast<TrialJob*>(param));
  const bool plays = DecodesAsSound(job->path);
  job->window->Post([done = std::move(job->done), plays] { done(plays); });
  // While the host names the sound, it is measured to its end (音量均衡), so that its first press is already
  // levelled: the import keeps the file's size and write time, which is how its measurement is found.
  if (plays) {
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
    audio::MeasureFile(job->path, nullptr);
  }
  return 0;
}

}  // namespace

bool DecodesAsSound(const std::wstring& path) {
  // A cache of its own that keeps nothing (no sound fits a budget of 0 bytes): a trial never pushes a played
  // sound out of the engine's cache. It lives as long as the process, since a decoder thread given up may
  // still be on its way out when the trial has its answer.
  static auto* trialCache = new audio::SoundCache(0);
  static auto* trialLock = new std::mutex;
  // Returns once the first frames are decoded, null when none come; letting go of the sound stops the rest
  // of its decode.
  return audio::StartSound(path, kTrialRate, *trialCache, *trialLock, audio::CacheEntry::kOnlyIfRoom) !=
         nullptr;
}

void TryDecodeThen(form::Form& window, const std::wstring& path, std::function<void(bool)> done) {
  auto* job = new TrialJob{&window, path, std::move(done)};
  HANDLE thread = CreateThread(nullptr, 0, &TrialThread, job, 0, nullptr);
  if (thread) {
    CloseHandle(thread);
    return;
  }
  // No thread to be had: try here rather than refuse a file that plays.
  TrialThread(job);
}

}  // namespace soundpad
