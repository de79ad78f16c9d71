#include "audio/audio_engine.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "audio/device_watch.h"
#include "audio/endpoint_list.h"
#include "audio/mf_decoder.h"
#include "audio/monitor_output.h"
#include "audio/sound_cache.h"
#include "audio/sound_loader.h"
#include "audio/voice.h"
#include "audio/wasapi_output.h"

namespace audio {
namespace {

// Highest device number GetDeviceInfo answers for.
constexpr int kMaxDeviceNumber = 128;
// Device lists asked for within this time reuse the last enumeration: the start-up fill asks 128 times.
constexpr ULONGLONG kDeviceListReuseMs = 1000;
constexpr uint32_t kFallbackRate = 44100;
// How long opening and closing a device may take before the engine gives up on it and goes on without it
// (a device that has not answered by then hangs: a Bluetooth headset connecting, a stuck driver). Ordinary
// opens take well under a second even on a busy machine.
constexpr DWORD kOpenDeadlineMs = 5000;
constexpr DWORD kCloseDeadlineMs = 2000;
// While the device is lost, it is looked for again this often (the system may send no notification).
constexpr DWORD kLookAgainMs = 500;
// Free waits this long for the watch thread, and for the decoder threads.
constexpr DWORD kWatchStopMs = 2000;
constexpr unsigned kDecodeStopMs = 5000;

struct Engine {
  // Guards everything below but the cache, and is held only for short work: opening and closing a device
  // happen outside it.
  std::mutex apiLock;
  bool open = false;
  uint32_t rate = 0;
  std::shared_ptr<WasapiOutput> output;  // null on the silent device and while the device is away
  // The device asked for by the last Init: whether a real one was, and its endpoint id (empty: the
  // system's default, followed when the default changes). Kept while the device is lost, so that it is
  // opened again when it returns.
  uint64_t deviceGeneration = 0;  // every Init and Free; an open that finishes late sees it is stale
  bool deviceWanted = false;
  std::wstring wantedId;
  uint64_t reopenCount = 0;
  int initsOpening = 0;   // Inits opening a device now: the watch does not open one beside them
  bool heldAway = false;  // the test seam's lost device is not to be found again yet
  // Outputs given up on while their thread hangs in the driver: no new open is tried beside them.
  std::vector<std::weak_ptr<WasapiOutput>> leftBehind;
  std::mutex watchLock;  // starting and stopping the watch thread
  DeviceWatch watch;
  std::map<uint32_t, std::shared_ptr<Voice>> voices;
  uint32_t nextHandle = 1;
  uint64_t openCount = 0;   // tells a stream decoded across a Free/Init that its engine is gone
  uint32_t heldHandle = 0;  // the stream whose play waits for the caller's next call

  std::mutex cacheLock;
  SoundCache cache;

  // The numbering GetDeviceInfo answered from last: Init takes its device numbers in the same numbering,
  // so a number from a list filled earlier names the device it named then, whatever came and went since.
  std::vector<RenderEndpoint> endpoints;
  ULONGLONG endpointsTick = 0;
  bool endpointsValid = false;
  std::vector<RenderEndpoint> phantoms;  // added to every enumeration, for tests
  std::atomic<void (*)()> outputsChanged{nullptr};
  std::atomic<bool> relisting{false};  // a RefreshOutputList thread runs
};

// The voices of the monitor output are paired with the engine's by handle, there; every request on a voice
// here is handed on to its pair under the engine's lock, in the same order.
MonitorOutput& Monitor() { return MonitorOutput::Instance(); }

// Never destroyed: the engine may still be asked to free itself from static destructors of the program.
Engine& TheEngine() {
  static Engine* engine = new Engine;
  return *engine;
}

bool SameList(const std::vector<RenderEndpoint>& a, const std::vector<RenderEndpoint>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].id != b[i].id || a[i].name != b[i].name) return false;
  return true;
}

// Asks the system for its outputs with no lock held (the audio service may take its time), then makes the
// answer the engine's numbering. Runs the outputs-changed hook when the list differs from the one before.
std::vector<RenderEndpoint> ListAgain(Engine& e) {
  std::vector<RenderEndpoint> listed = ListRenderEndpoints();
  bool changed;
  {
    std::lock_guard<std::mutex> guard(e.apiLock);
    if (!e.phantoms.empty()) {
      listed.insert(listed.end(), e.phantoms.begin(), e.phantoms.end());
      std::sort(listed.begin(), listed.end(),
                [](const RenderEndpoint& a, const RenderEndpoint& b) { return a.id < b.id; });
    }
    changed = e.endpointsValid && !SameList(listed, e.endpoints);
    e.endpoints = listed;
    e.endpointsTick = GetTickCount64();
    e.endpointsValid = true;
  }
  if (changed) {
    if (void (*hook)() = e.outputsChanged.load()) hook();
  }
  return listed;
}

// The numbering to answer from: the last one while it is fresh enough, else a new listing. The caller
// holds no lock.
void EnsureEndpoints(Engine& e, bool fresh) {
  {
    std::lock_guard<std::mutex> guard(e.apiLock);
    if (!fresh && e.endpointsValid && GetTickCount64() - e.endpointsTick <= kDeviceListReuseMs) return;
  }
  ListAgain(e);
}

void PublishVoices(Engine& e) {
  if (!e.output) return;
  auto list = std::make_shared<VoiceList>();
  list->reserve(e.voices.size());
  for (const auto& entry : e.voices) list->push_back(entry.second);
  e.output->Publish(std::move(list));
}

Voice* FindVoice(Engine& e, uint32_t handle) {
  if (!e.open || handle == 0) return nullptr;
  auto found = e.voices.find(handle);
  return found == e.voices.end() ? nullptr : found->second.get();
}

// The caller's next call has come: the stream played last joins the mix, with the volume set by now.
void ReleaseHeldPlay(Engine& e) {
  if (e.heldHandle == 0) return;
  if (Voice* voice = FindVoice(e, e.heldHandle)) {
    ReleaseHold(*voice);
    if (e.output) e.output->Wake();
    Monitor().ReleaseHold(e.heldHandle);
  }
  e.heldHandle = 0;
}

int64_t HoldDeadline() {
  LARGE_INTEGER now, perSecond;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&perSecond);
  return now.QuadPart + perSecond.QuadPart * kPlayHoldMs / 1000;
}

// The wide form of a GBK (code page 936) path; empty when it cannot be converted.
std::wstring WidenGbk(const std::string& gbkPath) {
  if (gbkPath.empty() || gbkPath.size() > static_cast<size_t>(INT_MAX)) return {};
  const int length =
      MultiByteToWideChar(936, 0, gbkPath.data(), static_cast<int>(gbkPath.size()), nullptr, 0);
  if (length <= 0) return {};
  std::wstring path(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(936, 0, gbkPath.data(), static_cast<int>(gbkPath.size()), path.data(), length);
  return path;
}

// Takes the engine's output away under the lock; the caller closes it after letting go of the lock.
// The voices of an output that is lost, closed or replaced: none of them holds a long sound's window.
void LetGoAllLocked(Engine& e) {
  for (const auto& entry : e.voices) LetGo(*entry.second);
}

std::shared_ptr<WasapiOutput> DetachLocked(Engine& e) {
  e.heldHandle = 0;
  LetGoAllLocked(e);
  e.voices.clear();
  Monitor().Clear();
  e.open = false;
  e.rate = 0;
  return std::move(e.output);
}

bool AnyLeftBehindLocked(Engine& e) {
  std::erase_if(e.leftBehind, [](const std::weak_ptr<WasapiOutput>& output) { return output.expired(); });
  return !e.leftBehind.empty();
}

// Outside the lock. An output whose thread does not end in time is left to end by itself.
void CloseOutput(Engine& e, std::shared_ptr<WasapiOutput> output) {
  if (!output || output->Close(kCloseDeadlineMs)) return;
  std::lock_guard<std::mutex> guard(e.apiLock);
  e.leftBehind.push_back(output);
}

// Outside the lock: a new output on `endpointId`, or null when it cannot be opened by the deadline.
std::shared_ptr<WasapiOutput> OpenOutput(Engine& e, const std::wstring& endpointId) {
  auto output = std::make_shared<WasapiOutput>();
  if (output->Open(endpointId, kOpenDeadlineMs)) return output;
  if (output.use_count() > 1) {  // its thread still hangs in the driver
    std::lock_guard<std::mutex> guard(e.apiLock);
    e.leftBehind.push_back(output);
  }
  return nullptr;
}

// On the watch thread: opens the device asked for again when it was lost (or never opened) and is there
// now, or when the system's default output changed while the default is followed. The streams stay; what
// was playing is stopped, and when the new device runs at another rate every stream is void.
void LookAgain(bool defaultChanged, bool listChanged) {
  Engine& e = TheEngine();
  if (listChanged) ListAgain(e);
  uint64_t generation;
  std::wstring id, openedId;
  {
    std::lock_guard<std::mutex> guard(e.apiLock);
    if (!e.deviceWanted || e.heldAway || e.initsOpening > 0 || AnyLeftBehindLocked(e)) return;
    const bool lost = !e.output || e.output->Lost();
    const bool followDefault = defaultChanged && e.wantedId.empty() && !lost;
    if (!lost && !followDefault) return;
    generation = e.deviceGeneration;
    id = e.wantedId;
    if (e.output && !lost) openedId = e.output->OpenedEndpointId();
  }
  if (!openedId.empty() && DefaultRenderEndpointId() == openedId) return;
  std::shared_ptr<WasapiOutput> output = OpenOutput(e, id);
  if (!output) return;
  {
    std::lock_guard<std::mutex> guard(e.apiLock);
    if (e.deviceGeneration == generation) {
      LetGoAllLocked(e);
      if (!e.open || output->Rate() != e.rate) {
        e.voices.clear();
        Monitor().Clear();
        ++e.openCount;
        e.rate = output->Rate();
      }
      for (auto& entry : e.voices) entry.second->playing.store(false, std::memory_order_release);
      Monitor().StopAll();
      e.heldHandle = 0;
      e.open = true;
      std::swap(e.output, output);
      Monitor().SetMainDevice(e.output->OpenedEndpointId());
      PublishVoices(e);
      ++e.reopenCount;
    }
  }
  CloseOutput(e, std::move(output));
}

}  // namespace

namespace {

bool InitEndpoint(Engine& e, int device, const std::wstring* endpoint, int rate) {
  // A number is taken in the numbering GetDeviceInfo answered from last; without one yet, the outputs are
  // listed first, outside the lock.
  if (endpoint == nullptr && device >= 1) {
    bool listed;
    {
      std::lock_guard<std::mutex> guard(e.apiLock);
      listed = e.endpointsValid;
    }
    if (!listed) EnsureEndpoints(e, true);
  }
  std::shared_ptr<WasapiOutput> old;
  uint64_t generation;
  std::wstring endpointId;
  bool known = true;
  {
    std::lock_guard<std::mutex> guard(e.apiLock);
    old = DetachLocked(e);
    ++e.openCount;
    generation = ++e.deviceGeneration;
    e.deviceWanted = false;
    e.heldAway = false;
    if (device == kSilentDevice) {
      e.rate = rate >= static_cast<int>(kMinRate) && rate <= static_cast<int>(kMaxRate)
                   ? static_cast<uint32_t>(rate)
                   : kFallbackRate;
      e.open = true;
      Monitor().SetMainDevice({});  // the silent device holds no device a monitor could share
    } else if (endpoint != nullptr) {
      endpointId = *endpoint;
    } else if (device != kDefaultDevice) {
      const auto& endpoints = e.endpoints;
      known = device >= 1 && device <= static_cast<int>(endpoints.size());
      if (known) endpointId = endpoints[device - 1].id;
    }
    if (device != kSilentDevice && known) {
      e.deviceWanted = true;
      e.wantedId = endpointId;
      ++e.initsOpening;
    }
  }
  CloseOutput(e, std::move(old));
  if (device == kSilentDevice || !known) return device == kSilentDevice;
  bool watching;
  {
    // Not after a Free that came meanwhile: that one has stopped watching for good.
    std::lock_guard<std::mutex> watchGuard(e.watchLock);
    std::lock_guard<std::mutex> guard(e.apiLock);
    watching = e.deviceGeneration == generation;
    if (watching) e.watch.Start(&LookAgain, kLookAgainMs);
  }
  std::shared_ptr<WasapiOutput> output = watching ? OpenOutput(e, endpointId) : nullptr;
  bool installed = false;
  {
    std::lock_guard<std::mutex> guard(e.apiLock);
    --e.initsOpening;
    if (output && e.deviceGeneration == generation) {
      e.rate = output->Rate();
      std::swap(e.output, output);
      e.open = true;
      installed = true;
      Monitor().SetMainDevice(e.output->OpenedEndpointId());
    }
  }
  // What was not installed: an output opened for an Init or Free that came meanwhile (that one has the last
  // word); none otherwise.
  CloseOutput(e, std::move(output));
  return installed;
}

}  // namespace

bool Init(int device, int rate, HWND /*window*/) { return InitEndpoint(TheEngine(), device, nullptr, rate); }

bool InitEndpoint(const std::wstring& endpointId, HWND /*window*/) {
  if (endpointId.empty()) return false;
  return InitEndpoint(TheEngine(), 1, &endpointId, 0);
}

void Free() {
  Engine& e = TheEngine();
  std::shared_ptr<WasapiOutput> old;
  {
    std::lock_guard<std::mutex> guard(e.apiLock);
    old = DetachLocked(e);
    ++e.openCount;
    ++e.deviceGeneration;
    e.deviceWanted = false;
    // Under the lock: a load that found the engine open read the epoch this ends.
    StopDecodes(0);
    std::lock_guard<std::mutex> cacheGuard(e.cacheLock);
    e.cache.ForgetDecodings();
  }
  // The watch thread may hang in a device open: it is waited for with no lock held, so an Init from
  // another thread meanwhile never waits behind it.
  HANDLE watch;
  {
    std::lock_guard<std::mutex> guard(e.watchLock);
    watch = e.watch.Detach();
  }
  WaitAndClose(watch, kWatchStopMs);
  CloseOutput(e, std::move(old));
  Monitor().Shut(kCloseDeadlineMs);
  // Decodes still under way (a long file behind its playing position, the start-up prefetch) stop here for
  // good, and their threads are waited for: a decoder thread must not run on into the end of the process.
  StopDecodes(kDecodeStopMs);
}

bool GetDeviceInfo(int device, std::wstring* name, std::wstring* endpointId) {
  if (device < 1 || device > kMaxDeviceNumber) return false;
  Engine& e = TheEngine();
  EnsureEndpoints(e, false);
  std::lock_guard<std::mutex> guard(e.apiLock);
  const auto& endpoints = e.endpoints;
  if (device > static_cast<int>(endpoints.size())) return false;
  if (name != nullptr) *name = endpoints[device - 1].name;
  if (endpointId != nullptr) *endpointId = endpoints[device - 1].id;
  return true;
}

std::vector<RenderEndpoint> ListOutputs() { return ListAgain(TheEngine()); }

std::vector<RenderEndpoint> ListedOutputs() {
  Engine& e = TheEngine();
  std::lock_guard<std::mutex> guard(e.apiLock);
  return e.endpoints;
}

namespace {

DWORD WINAPI RelistThread(void*) {
  Engine& e = TheEngine();
  ListAgain(e);
  e.relisting.store(false);
  return 0;
}

}  // namespace

void RefreshOutputList() {
  Engine& e = TheEngine();
  if (e.relisting.exchange(true)) return;  // one under way answers this call too
  HANDLE thread = CreateThread(nullptr, 0, &RelistThread, nullptr, 0, nullptr);
  if (thread != nullptr) {
    CloseHandle(thread);
  } else {
    e.relisting.store(false);
  }
}

void SetOutputsChangedHook(void (*hook)()) { TheEngine().outputsChanged.store(hook); }

std::wstring OpenDeviceId() {
  Engine& e = TheEngine();
  std::lock_guard<std::mutex> guard(e.apiLock);
  return e.output && !e.output->Lost() ? e.output->OpenedEndpointId() : std::wstring{};
}

std::wstring DefaultDeviceId() { return DefaultRenderEndpointId(); }

uint64_t DeviceReopenCount() {
  Engine& e = TheEngine();
  std::lock_guard<std::mutex> guard(e.apiLock);
  return e.reopenCount;
}

uint32_t StreamCreateFile(const std::wstring& path) {
  Engine& e = TheEngine();
  uint32_t rate;
  uint64_t openCount, epoch;
  {
    std::lock_guard<std::mutex> guard(e.apiLock);
    ReleaseHeldPlay(e);
    if (!e.open) return 0;
    rate = e.rate;
    openCount = e.openCount;
    epoch = DecodeEpoch();
  }
  // Returns once the first frames are there; the rest decodes behind the playing position.
  FileStamp file;
  std::shared_ptr<const DecodedSound> sound =
      StartSound(path, rate, e.cache, e.cacheLock, CacheEntry::kMakeRoom, epoch, &file);
  if (!sound) return 0;
  std::lock_guard<std::mutex> guard(e.apiLock);
  if (!e.open || e.openCount != openCount) return 0;
  uint32_t handle = e.nextHandle++;
  if (handle == 0) handle = e.nextHandle++;  // after 4 billion streams the numbers wrap; 0 stays "failure"
  auto& voice = e.voices[handle] = std::make_shared<Voice>(handle, std::move(sound));
  voice->file = std::move(file);
  Monitor().AddVoice(handle, voice);
  PublishVoices(e);
  return handle;
}

uint32_t StreamCreateFile(const std::string& gbkPath) {
  const std::wstring path = WidenGbk(gbkPath);
  return path.empty() ? 0 : StreamCreateFile(path);
}

bool Prefetch(const std::wstring& path) {
  Engine& e = TheEngine();
  uint32_t rate;
  uint64_t epoch;
  {
    std::lock_guard<std::mutex> guard(e.apiLock);
    if (!e.open) return false;
    rate = e.rate;
    epoch = DecodeEpoch();
  }
  // Loading Media Foundation is the largest part of a first decode; a folder full of WAVE files would
  // otherwise leave it to the first imported MP3.
  static const bool mediaFoundation = WarmUpMediaFoundation();
  (void)mediaFoundation;
  return LoadSound(path, rate, e.cache, e.cacheLock, CacheEntry::kOnlyIfRoom, epoch) != nullptr;
}

bool Prefetch(const std::string& gbkPath) {
  const std::wstring path = WidenGbk(gbkPath);
  return !path.empty() && Prefetch(path);
}

size_t CachedSoundCount() {
  Engine& e = TheEngine();
  std::lock_guard<std::mutex> guard(e.cacheLock);
  return e.cache.Count();
}

uint64_t CacheHitCount() {
  Engine& e = TheEngine();
  std::lock_guard<std::mutex> guard(e.cacheLock);
  return e.cache.Hits();
}

uint64_t DecodeCount() { return DecodesStarted(); }

bool ChannelPlay(uint32_t handle, bool restart) {
  Engine& e = TheEngine();
  std::lock_guard<std::mutex> guard(e.apiLock);
  ReleaseHeldPlay(e);
  Voice* voice = FindVoice(e, handle);
  if (voice == nullptr) return false;
  // Held until the caller's next call (the volume, as the sound pad sets it right after play), so the
  // first buffer is never mixed at the volume of before. The render thread, woken then, starts it at once.
  const int64_t holdUntil = HoldDeadline();
  RequestHeldPlay(*voice, restart, holdUntil);
  Monitor().Play(handle, restart, holdUntil);
  e.heldHandle = handle;
  return true;
}

bool ChannelSetAttribute(uint32_t handle, int attribute, float value) {
  if ((attribute != kAttribVolume && attribute != kAttribGain) || !(value == value)) return false;
  Engine& e = TheEngine();
  std::lock_guard<std::mutex> guard(e.apiLock);
  Voice* voice = FindVoice(e, handle);
  if (voice == nullptr) {
    ReleaseHeldPlay(e);
    return false;
  }
  if (attribute == kAttribVolume) {
    voice->level = std::clamp(value, 0.0f, 1.0f);
  } else {
    voice->gain = std::clamp(value, 0.0f, kMaxStreamGain);
  }
  const float volume = voice->level * voice->gain;
  voice->volume.store(volume, std::memory_order_relaxed);
  Monitor().SetVolume(handle, volume);
  ReleaseHeldPlay(e);
  return true;
}

bool ChannelStop(uint32_t handle) {
  Engine& e = TheEngine();
  std::lock_guard<std::mutex> guard(e.apiLock);
  ReleaseHeldPlay(e);
  Voice* voice = FindVoice(e, handle);
  if (voice == nullptr) return false;
  voice->playing.store(false, std::memory_order_release);
  Monitor().Stop(handle);
  return true;
}

bool StreamFree(uint32_t handle) {
  Engine& e = TheEngine();
  std::lock_guard<std::mutex> guard(e.apiLock);
  ReleaseHeldPlay(e);
  Voice* voice = FindVoice(e, handle);
  if (voice == nullptr) return false;
  LetGo(*voice);
  e.voices.erase(handle);
  Monitor().Remove(handle);
  PublishVoices(e);
  return true;
}

bool StreamFile(uint32_t handle, FileStamp* file) {
  Engine& e = TheEngine();
  std::lock_guard<std::mutex> guard(e.apiLock);
  Voice* voice = FindVoice(e, handle);
  if (voice == nullptr) return false;
  if (file != nullptr) *file = voice->file;
  return true;
}

void SetLoudnessHook(LoudnessHook hook, void* context) { SetMeasuredHook(hook, context); }

bool MeasureFile(const std::wstring& path, Loudness* loudness, FileStamp* file) {
  return MeasureWholeFile(path, loudness, file);
}

void SetFirstFrameHook(FirstFrameHook hook, void* context) { WasapiOutput::SetFirstFrameHook(hook, context); }

void SetMonitor(const std::wstring& endpointId) { Monitor().Choose(endpointId); }

std::wstring MonitorEndpointId() { return Monitor().Chosen(); }

bool MonitorPlaying() { return Monitor().Open(); }

OutputStats GetMonitorStats() { return Monitor().Stats(); }

void SetMonitorFirstFrameHook(FirstFrameHook hook, void* context) {
  MonitorOutput::SetFirstFrameHook(hook, context);
}

int64_t LiveStreamCount() { return Voice::alive.load(std::memory_order_relaxed); }

OutputStats GetOutputStats() {
  Engine& e = TheEngine();
  std::lock_guard<std::mutex> guard(e.apiLock);
  return e.output ? e.output->Stats() : OutputStats{};
}

namespace testing {

bool WaitForRenderPass() {
  Engine& e = TheEngine();
  uint64_t target;
  {
    std::lock_guard<std::mutex> guard(e.apiLock);
    if (!e.output) return false;
    // Two passes: the one that may be under way now, and a whole one after it.
    target = e.output->RenderPasses() + 2;
    e.output->Wake();
  }
  for (int i = 0; i < 400; ++i) {
    {
      std::lock_guard<std::mutex> guard(e.apiLock);
      if (!e.output) return false;
      if (e.output->RenderPasses() >= target) return true;
      e.output->Wake();
    }
    Sleep(5);
  }
  return false;
}

void AddPhantomEndpoint(const std::wstring& id, const std::wstring& name) {
  Engine& e = TheEngine();
  std::lock_guard<std::mutex> guard(e.apiLock);
  if (id.empty()) {
    e.phantoms.clear();
  } else {
    e.phantoms.push_back({id, name});
  }
}

void LoseDevice() {
  Engine& e = TheEngine();
  std::lock_guard<std::mutex> guard(e.apiLock);
  e.heldAway = true;
  if (e.output) e.output->MarkLost();
}

void ReturnDevice() {
  Engine& e = TheEngine();
  {
    std::lock_guard<std::mutex> guard(e.apiLock);
    e.heldAway = false;
  }
  std::lock_guard<std::mutex> guard(e.watchLock);
  e.watch.Poke();
}

void LoseMonitorDevice() { Monitor().LoseDevice(); }

uint64_t MonitorOpenCount() { return Monitor().Opens(); }

void HangInDriver(bool open, bool close) { WasapiOutput::HangInDriver(open, close); }

void HangNoMore() { WasapiOutput::HangNoMore(); }

int HangingInDriver() { return WasapiOutput::Hanging(); }

int RunningDecodeCount() { return RunningDecodeThreads(); }

int LowestDecodePriority() { return LowestDecodeThreadPriority(); }

void StallFileOpens(bool stall) { StallFileOpensForTesting(stall); }

int StalledFileOpenCount() { return StalledFileOpens(); }

void SetMixTap(void (*tap)(const float*, size_t, int, void*), void* context) {
  WasapiOutput::SetMixTap(tap, context);
}

void SetMonitorMixTap(void (*tap)(const float*, size_t, int, void*), void* context) {
  WasapiOutput::SetMonitorMixTap(tap, context);
}

void PlainBuffering(bool plain) { WasapiOutput::SetPlainBuffering(plain); }

}  // namespace testing

}  // namespace audio
