#pragma once
// The monitor: a second output device that plays every stream of the engine at the same moment as the
// main output, so a host who sends the main output to a virtual cable or a streaming card hears the
// effects on speakers or headphones too. It has a render thread and a short queue of its own (the same
// fill target as the main output), so neither output waits for the other.
// The engine pairs each of its voices with a monitor voice here and hands on every request (play, stop,
// restart, volume, hold, free); these calls take a lock of the monitor's own for the length of a map
// update, never one that an open or a close holds. The device is opened and, when lost, opened again on a
// watch thread of its own with the engine's deadlines, so a monitor that hangs or goes away never delays or
// silences the main output. With no monitor chosen nothing runs and no voice is paired.
#include <windows.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "audio/decoded_sound.h"
#include "audio/device_watch.h"
#include "audio/first_frame_hook.h"
#include "audio/output_stats.h"
#include "audio/voice.h"

namespace audio {

class WasapiOutput;

class MonitorOutput {
 public:
  // The process's one monitor; never destroyed, as its threads may outlive static destruction.
  static MonitorOutput& Instance();

  MonitorOutput() = default;
  MonitorOutput(const MonitorOutput&) = delete;
  MonitorOutput& operator=(const MonitorOutput&) = delete;

  // The engine's side: the voice of `handle` on the main output and what is asked of it. Nothing is done
  // while no monitor is chosen.
  void AddVoice(uint32_t handle, const std::shared_ptr<const Voice>& mainVoice);
  void Play(uint32_t handle, bool restart, int64_t holdUntil);
  void ReleaseHold(uint32_t handle);
  void SetVolume(uint32_t handle, float volume);
  void Stop(uint32_t handle);
  void StopAll();
  void Remove(uint32_t handle);
  void Clear();

  // Plays on the output of `endpointId` from now on; empty: no monitor. Returns at once: the device opens
  // on the watch thread, which opens it again whenever it was lost (or missing) and is there again. The
  // streams in existence now play on the main output only.
  void Choose(const std::wstring& endpointId);
  std::wstring Chosen();
  // The main output plays on the device of `endpointId` now. The monitor never plays on that device too
  // (every sound would be heard twice there): while the main output is on it, the monitor is closed, and
  // it opens again once the main output has moved elsewhere (the system's default changed, another device
  // was chosen).
  void SetMainDevice(const std::wstring& endpointId);
  // Closes the monitor for good (the engine is freed): waits for its threads at most `timeoutMs` each.
  void Shut(DWORD timeoutMs);

  OutputStats Stats();
  bool Open();
  uint64_t Opens();
  static void SetFirstFrameHook(FirstFrameHook hook, void* context);
  // Makes the watch look at once whether the chosen device is to be opened (an output closing beside it
  // has ended).
  void LookNow();
  // For tests: makes the open monitor device behave as one that went away (it is opened again when found).
  void LoseDevice();

 private:
  static void LookAgain(bool defaultChanged, bool listChanged);
  static void CloseInBackground(std::shared_ptr<WasapiOutput> output);
  // Under lock_: new monitor voices, stopped, for every paired one, at the rate of the device now open.
  void RebuildVoicesLocked();
  void PublishLocked();
  // The voices' output is lost, closed or replaced: none of them holds a long sound's window any more.
  void LetGoAllLocked();
  bool AnyLeftBehindLocked();
  void Look();

  std::mutex lock_;
  std::wstring wanted_;
  std::wstring mainId_;      // the main output's device
  uint64_t generation_ = 0;  // every Choose and Shut; an open that ends late sees it is stale
  std::shared_ptr<WasapiOutput> output_;
  uint32_t rate_ = 0;
  uint64_t opens_ = 0;
  std::map<uint32_t, std::shared_ptr<Voice>> voices_;
  std::vector<std::weak_ptr<WasapiOutput>> leftBehind_;
  DeviceWatch watch_;  // started and stopped on the engine's caller threads, under watchLock_
  std::mutex watchLock_;
};

}  // namespace audio
