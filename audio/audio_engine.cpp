#include "audio/audio_engine.h"

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "audio/endpoint_list.h"
#include "audio/mf_decoder.h"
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

struct Engine {
  std::mutex apiLock;
  bool open = false;
  uint32_t rate = 0;
  std::unique_ptr<WasapiOutput> output;  // null on the silent device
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
};

// Never destroyed: the engine may still be asked to free itself from static destructors of the program.
Engine& TheEngine() {
  static Engine* engine = new Engine;
  return *engine;
}

const std::vector<RenderEndpoint>& Endpoints(Engine& e, bool fresh) {
  const ULONGLONG now = GetTickCount64();
  if (fresh || !e.endpointsValid || now - e.endpointsTick > kDeviceListReuseMs) {
    e.endpoints = ListRenderEndpoints();
    if (!e.phantoms.empty()) {
      e.endpoints.insert(e.endpoints.end(), e.phantoms.begin(), e.phantoms.end());
      std::sort(e.endpoints.begin(), e.endpoints.end(),
                [](const RenderEndpoint& a, const RenderEndpoint& b) { return a.id < b.id; });
    }
    e.endpointsTick = now;
    e.endpointsValid = true;
  }
  return e.endpoints;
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

void CloseLocked(Engine& e) {
  e.heldHandle = 0;
  if (e.output) e.output->Close();
  e.output.reset();
  e.voices.clear();
  e.open = false;
  e.rate = 0;
}

}  // namespace

bool Init(int device, int rate, HWND /*window*/) {
  Engine& e = TheEngine();
  std::lock_guard<std::mutex> guard(e.apiLock);
  CloseLocked(e);
  ++e.openCount;
  if (device == kSilentDevice) {
    e.rate = rate >= static_cast<int>(kMinRate) && rate <= static_cast<int>(kMaxRate)
                 ? static_cast<uint32_t>(rate)
                 : kFallbackRate;
    e.open = true;
    return true;
  }
  std::wstring endpointId;
  if (device != kDefaultDevice) {
    const auto& endpoints = e.endpointsValid ? e.endpoints : Endpoints(e, true);
    if (device < 1 || device > static_cast<int>(endpoints.size())) return false;
    endpointId = endpoints[device - 1].id;
  }
  auto output = std::make_unique<WasapiOutput>();
  if (!output->Open(endpointId)) return false;
  e.rate = output->Rate();
  e.output = std::move(output);
  e.open = true;
  return true;
}

void Free() {
  Engine& e = TheEngine();
  {
    std::lock_guard<std::mutex> guard(e.apiLock);
    CloseLocked(e);
    ++e.openCount;
  }
  // Decodes still under way (a long file behind its playing position, the start-up prefetch) stop here:
  // a decoder thread must not run on into the end of the process.
  StopDecodes(5000);
}

bool GetDeviceInfo(int device, std::wstring* name) {
  if (device < 1 || device > kMaxDeviceNumber) return false;
  Engine& e = TheEngine();
  std::lock_guard<std::mutex> guard(e.apiLock);
  const auto& endpoints = Endpoints(e, false);
  if (device > static_cast<int>(endpoints.size())) return false;
  if (name != nullptr) *name = endpoints[device - 1].name;
  return true;
}

uint32_t StreamCreateFile(const std::wstring& path) {
  Engine& e = TheEngine();
  uint32_t rate;
  uint64_t openCount;
  {
    std::lock_guard<std::mutex> guard(e.apiLock);
    ReleaseHeldPlay(e);
    if (!e.open) return 0;
    rate = e.rate;
    openCount = e.openCount;
  }
  // Returns once the first frames are there; the rest decodes behind the playing position.
  std::shared_ptr<const DecodedSound> sound = StartSound(path, rate, e.cache, e.cacheLock);
  if (!sound) return 0;
  std::lock_guard<std::mutex> guard(e.apiLock);
  if (!e.open || e.openCount != openCount) return 0;
  uint32_t handle = e.nextHandle++;
  if (handle == 0) handle = e.nextHandle++;  // after 4 billion streams the numbers wrap; 0 stays "failure"
  e.voices[handle] = std::make_shared<Voice>(handle, std::move(sound));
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
  {
    std::lock_guard<std::mutex> guard(e.apiLock);
    if (!e.open) return false;
    rate = e.rate;
  }
  // Loading Media Foundation is the largest part of a first decode; a folder full of WAVE files would
  // otherwise leave it to the first imported MP3.
  static const bool mediaFoundation = WarmUpMediaFoundation();
  (void)mediaFoundation;
  return LoadSound(path, rate, e.cache, e.cacheLock, CacheEntry::kOnlyIfRoom) != nullptr;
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
  RequestHeldPlay(*voice, restart, HoldDeadline());
  e.heldHandle = handle;
  return true;
}

bool ChannelSetAttribute(uint32_t handle, int attribute, float value) {
  if (attribute != kAttribVolume || !(value == value)) return false;
  Engine& e = TheEngine();
  std::lock_guard<std::mutex> guard(e.apiLock);
  Voice* voice = FindVoice(e, handle);
  if (voice == nullptr) {
    ReleaseHeldPlay(e);
    return false;
  }
  voice->volume.store(value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value), std::memory_order_relaxed);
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
  return true;
}

bool StreamFree(uint32_t handle) {
  Engine& e = TheEngine();
  std::lock_guard<std::mutex> guard(e.apiLock);
  ReleaseHeldPlay(e);
  if (FindVoice(e, handle) == nullptr) return false;
  e.voices.erase(handle);
  PublishVoices(e);
  return true;
}

void SetFirstFrameHook(FirstFrameHook hook, void* context) { WasapiOutput::SetFirstFrameHook(hook, context); }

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
  if (e.output) e.output->MarkLost();
}

void SetMixTap(void (*tap)(const float*, size_t, int, void*), void* context) {
  WasapiOutput::SetMixTap(tap, context);
}

void PlainBuffering(bool plain) { WasapiOutput::SetPlainBuffering(plain); }

}  // namespace testing

}  // namespace audio
