#include "audio/wasapi_output.h"

#include <windows.h>
#include <audioclient.h>
#include <mmdeviceapi.h>
#include <mmreg.h>
#include <ks.h>
#include <ksmedia.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "audio/com_thread.h"
#include "audio/fill_target.h"
#include "platform/system_calls.h"

namespace audio {
namespace {

std::atomic<FirstFrameHook> gFirstFrameHook{nullptr};
std::atomic<void*> gFirstFrameContext{nullptr};
std::atomic<WasapiOutput::MixTap> gMixTap{nullptr};
std::atomic<void*> gMixTapContext{nullptr};
std::atomic<WasapiOutput::MixTap> gMonitorMixTap{nullptr};
std::atomic<void*> gMonitorMixTapContext{nullptr};
std::atomic<bool> gPlainBuffering{false};

// The stuck-driver seam: threads wait on `gHangRelease` at their open or close while the flag is set.
std::atomic<bool> gHangOpen{false};
std::atomic<bool> gHangClose{false};
HANDLE HangRelease() {
  static const HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  return release;
}

std::atomic<int> gHanging{0};

void HangHereIf(const std::atomic<bool>& flag) {
  if (!flag.load(std::memory_order_acquire) || HangRelease() == nullptr) return;
  gHanging.fetch_add(1);
  WaitForSingleObject(HangRelease(), INFINITE);
  gHanging.fetch_sub(1);
}

// Waits on the device event time out after this long when the device stops signalling (unplugged, or a
// driver that stalls); the loop then just looks again.
constexpr DWORD kDeviceWaitMs = 500;

// The device buffer asked for on the ordinary path, in 100 ns units: 100 ms.
constexpr REFERENCE_TIME kBufferDuration = 1000000;

// {00000003-0000-0010-8000-00aa00389b71} and {00000001-...}: the float and integer PCM sub-formats.
bool SubFormatIs(const GUID& guid, uint16_t tag) {
  static const GUID kBase = {0x00000000, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
  GUID expected = kBase;
  expected.Data1 = tag;
  return IsEqualGUID(guid, expected);
}

int16_t ToInt16(float v) {
  v = std::clamp(v, -1.0f, 1.0f) * 32767.0f;
  return static_cast<int16_t>(v < 0 ? v - 0.5f : v + 0.5f);
}

int32_t ToInt32(float v) {
  const double d = std::clamp(static_cast<double>(v), -1.0, 1.0) * 2147483647.0;
  return static_cast<int32_t>(d < 0 ? d - 0.5 : d + 0.5);
}

}  // namespace

struct WasapiOutput::Device {
  IMMDeviceEnumerator* enumerator = nullptr;
  IMMDevice* endpoint = nullptr;
  IAudioClient* client = nullptr;
  IAudioRenderClient* render = nullptr;
  IAudioClock* clock = nullptr;  // where the device is in the stream, with the time it was there
  UINT64 clockFrequency = 0;
  uint64_t framesWritten = 0;
  HANDLE bufferEvent = nullptr;
  HANDLE mmcss = nullptr;
  UINT32 bufferFrames = 0;
  UINT32 periodFrames = 0;
  bool smallestPeriod = false;  // opened through IAudioClient3 at the smallest period offered
  std::optional<FillTarget> fill;
  bool soundQueued = false;  // the last write held sound, not silence
  int64_t lastEventQpc = 0;
  int64_t longestGapQpc = 0;  // the longest time between two device wake-ups
  int64_t qpcPerSecond = 1;
  SampleKind kind = SampleKind::kFloat32;
  bool started = false;
  bool lost = false;

  ~Device() {
    if (client != nullptr && started) client->Stop();
    SafeRelease(render);
    SafeRelease(clock);
    SafeRelease(client);
    SafeRelease(endpoint);
    SafeRelease(enumerator);
    if (bufferEvent != nullptr) CloseHandle(bufferEvent);
    if (mmcss != nullptr) platform::sys::AvRevertMmThreadCharacteristics(mmcss);
  }
};

WasapiOutput::WasapiOutput() = default;

// Runs when the last owner lets go: the engine, or the render thread of an output the engine gave up on.
WasapiOutput::~WasapiOutput() {
  for (HANDLE* h : {&thread_, &stopEvent_, &wakeEvent_, &readyEvent_}) {
    if (*h != nullptr) CloseHandle(*h);
    *h = nullptr;
  }
}

void WasapiOutput::HangInDriver(bool open, bool close) {
  if (HangRelease() != nullptr) ResetEvent(HangRelease());
  gHangOpen.store(open, std::memory_order_release);
  gHangClose.store(close, std::memory_order_release);
}

int WasapiOutput::Hanging() { return gHanging.load(); }

void WasapiOutput::HangNoMore() {
  gHangOpen.store(false, std::memory_order_release);
  gHangClose.store(false, std::memory_order_release);
  if (HangRelease() != nullptr) SetEvent(HangRelease());
}

void WasapiOutput::SetFirstFrameHook(FirstFrameHook hook, void* context) {
  gFirstFrameContext.store(context, std::memory_order_release);
  gFirstFrameHook.store(hook, std::memory_order_release);
}

void WasapiOutput::SetPlainBuffering(bool plain) { gPlainBuffering.store(plain, std::memory_order_release); }

OutputStats WasapiOutput::Stats() const {
  OutputStats stats;
  stats.open = thread_ != nullptr && openResult_.load(std::memory_order_acquire);
  if (!stats.open) return stats;
  stats.smallestPeriod = smallestPeriod_.load(std::memory_order_acquire);
  stats.plainBuffering = plain_;
  stats.rate = rate_;
  stats.periodFrames = periodFrames_.load(std::memory_order_acquire);
  stats.bufferFrames = bufferFrames_.load(std::memory_order_acquire);
  stats.targetFrames = targetFrames_.load(std::memory_order_acquire);
  stats.highestTargetFrames = highestTargetFrames_.load(std::memory_order_acquire);
  stats.glitches = glitches_.load(std::memory_order_acquire);
  stats.lateWakeups = lateWakeups_.load(std::memory_order_acquire);
  stats.deviceEvents = deviceEvents_.load(std::memory_order_acquire);
  stats.longestWakeGapUs = longestGapUs_.load(std::memory_order_acquire);
  return stats;
}

void WasapiOutput::PublishStats() {
  const FillTarget& fill = *device_->fill;
  targetFrames_.store(fill.Target(), std::memory_order_release);
  highestTargetFrames_.store(fill.HighestTarget(), std::memory_order_release);
  glitches_.store(fill.Glitches(), std::memory_order_release);
  lateWakeups_.store(fill.LateWakeups(), std::memory_order_release);
  deviceEvents_.store(fill.DeviceEvents(), std::memory_order_release);
}

void WasapiOutput::SetMonitorMixTap(MixTap tap, void* context) {
  gMonitorMixTapContext.store(context, std::memory_order_release);
  gMonitorMixTap.store(tap, std::memory_order_release);
}

void WasapiOutput::SetMixTap(MixTap tap, void* context) {
  gMixTapContext.store(context, std::memory_order_release);
  gMixTap.store(tap, std::memory_order_release);
}

bool WasapiOutput::Open(const std::wstring& endpointId, DWORD timeoutMs) {
  if (thread_ != nullptr) return false;
  endpointId_ = endpointId;
  openResult_.store(false, std::memory_order_relaxed);
  plain_ = gPlainBuffering.load(std::memory_order_acquire) ||
           GetEnvironmentVariableW(L"LANXI_AUDIO_PLAIN_BUFFERING", nullptr, 0) > 0;
  stopEvent_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  wakeEvent_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  readyEvent_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (stopEvent_ == nullptr || wakeEvent_ == nullptr || readyEvent_ == nullptr) return false;
  // The thread owns the object with the caller, so that a thread left behind never runs on freed memory.
  auto* owner = new std::shared_ptr<WasapiOutput>(shared_from_this());
  thread_ = CreateThread(nullptr, 0, &WasapiOutput::ThreadMain, owner, 0, nullptr);
  if (thread_ == nullptr) {
    delete owner;
    return false;
  }
  HANDLE waits[2] = {readyEvent_, thread_};
  const DWORD woke = WaitForMultipleObjects(2, waits, FALSE, timeoutMs);
  if (woke != WAIT_OBJECT_0 || !openResult_.load(std::memory_order_acquire)) {
    // Failed, or still hanging in the driver: the thread stops as soon as it can, on its own.
    Close(woke == WAIT_TIMEOUT ? 0 : timeoutMs);
    return false;
  }
  return true;
}

bool WasapiOutput::Close(DWORD timeoutMs) {
  if (thread_ == nullptr) return true;
  SetEvent(stopEvent_);
  if (WaitForSingleObject(thread_, timeoutMs) != WAIT_OBJECT_0) return false;
  // The render thread has ended: nothing of it holds a list any more.
  current_.reset();
  published_.reset();
  retired_.clear();
  currentGeneration_ = publishedGeneration_ = 0;
  pickedGeneration_.store(0);
  return true;
}

void WasapiOutput::Publish(std::shared_ptr<const VoiceList> voices) {
  if (thread_ == nullptr || !openResult_.load(std::memory_order_acquire)) return;
  uint64_t generation;
  std::shared_ptr<const VoiceList> replaced;
  AcquireSRWLockExclusive(&lock_);
  replaced = std::move(published_);
  published_ = std::move(voices);
  generation = ++publishedGeneration_;
  ReleaseSRWLockExclusive(&lock_);
  if (replaced) retired_.emplace_back(generation - 1, std::move(replaced));
  ReleaseRetired();
  Wake();
}

void WasapiOutput::Wake() {
  if (wakeEvent_ != nullptr) SetEvent(wakeEvent_);
}

void WasapiOutput::ReleaseRetired() {
  // Once the render thread has taken generation G it holds no list older than G.
  const uint64_t picked = pickedGeneration_.load(std::memory_order_acquire);
  std::erase_if(retired_, [picked](const auto& entry) { return entry.first < picked; });
}

DWORD WINAPI WasapiOutput::ThreadMain(void* param) {
  std::unique_ptr<std::shared_ptr<WasapiOutput>> owner(static_cast<std::shared_ptr<WasapiOutput>*>(param));
  (*owner)->Run();
  return 0;
}

void WasapiOutput::Run() {
  const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  device_ = std::make_unique<Device>();
  DWORD taskIndex = 0;
  device_->mmcss = platform::sys::AvSetMmThreadCharacteristicsW(L"Audio", &taskIndex);
  HangHereIf(gHangOpen);
  const bool opened = OpenOnThread();
  openResult_.store(opened, std::memory_order_release);
  SetEvent(readyEvent_);
  if (opened) {
    HANDLE waits[3] = {stopEvent_, device_->bufferEvent, wakeEvent_};
    for (;;) {
      const DWORD woke = WaitForMultipleObjects(3, waits, FALSE, kDeviceWaitMs);
      if (woke == WAIT_OBJECT_0) break;
      TakePublished();
      if (lostRequested_.load(std::memory_order_acquire)) device_->lost = true;
      if (!device_->lost && !FillBuffer(woke == WAIT_OBJECT_0 + 1)) {
        // The device went away (unplugged, disabled, format changed): stay silent until the engine opens
        // it again. The voice lists handed over are still taken, so the streams the GUI thread frees are
        // released.
        device_->lost = true;
      }
      if (device_->lost) lost_.store(true, std::memory_order_release);
      passes_.fetch_add(1, std::memory_order_release);
    }
  }
  HangHereIf(gHangClose);
  current_.reset();
  device_.reset();
  if (SUCCEEDED(com)) CoUninitialize();
}

bool WasapiOutput::OpenOnThread() {
  Device& d = *device_;
  if (FAILED(CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL,
                              __uuidof(IMMDeviceEnumerator), reinterpret_cast<void**>(&d.enumerator))))
    return false;
  const HRESULT found = endpointId_.empty()
                            ? d.enumerator->GetDefaultAudioEndpoint(eRender, eConsole, &d.endpoint)
                            : d.enumerator->GetDevice(endpointId_.c_str(), &d.endpoint);
  if (FAILED(found)) return false;
  LPWSTR openedId = nullptr;
  if (SUCCEEDED(d.endpoint->GetId(&openedId)) && openedId != nullptr) {
    openedId_ = openedId;
    CoTaskMemFree(openedId);
  }
  if (FAILED(d.endpoint->Activate(__uuidof(IAudioClient), CLSCTX_ALL, nullptr,
                                  reinterpret_cast<void**>(&d.client))))
    return false;
  // Shared mode takes only the engine's mix format; the engine converts every sound to it beforehand.
  WAVEFORMATEX* mix = nullptr;
  if (FAILED(d.client->GetMixFormat(&mix)) || mix == nullptr) return false;
  bool formatOk = true;
  GUID subFormat = {};
  if (mix->wFormatTag == WAVE_FORMAT_EXTENSIBLE && mix->cbSize >= 22) {
    subFormat = reinterpret_cast<WAVEFORMATEXTENSIBLE*>(mix)->SubFormat;
  }
  const bool isFloat =
      mix->wFormatTag == WAVE_FORMAT_IEEE_FLOAT || SubFormatIs(subFormat, WAVE_FORMAT_IEEE_FLOAT);
  const bool isPcm = mix->wFormatTag == WAVE_FORMAT_PCM || SubFormatIs(subFormat, WAVE_FORMAT_PCM);
  if (isFloat && mix->wBitsPerSample == 32) {
    d.kind = SampleKind::kFloat32;
  } else if (isPcm && mix->wBitsPerSample == 16) {
    d.kind = SampleKind::kInt16;
  } else if (isPcm && mix->wBitsPerSample == 32) {
    d.kind = SampleKind::kInt32;
  } else {
    formatOk = false;
  }
  formatOk =
      formatOk && mix->nChannels >= 1 && mix->nSamplesPerSec >= kMinRate && mix->nSamplesPerSec <= kMaxRate;
  rate_ = mix->nSamplesPerSec;
  const HRESULT initialized = formatOk ? InitializeStream(mix) : E_FAIL;
  channels_ = mix->nChannels;
  CoTaskMemFree(mix);
  if (FAILED(initialized)) return false;
  d.bufferEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  if (d.bufferEvent == nullptr || FAILED(d.client->SetEventHandle(d.bufferEvent)) ||
      FAILED(d.client->GetBufferSize(&d.bufferFrames)) ||
      FAILED(d.client->GetService(__uuidof(IAudioRenderClient), reinterpret_cast<void**>(&d.render))))
    return false;
  scratch_.assign(static_cast<size_t>(d.bufferFrames) * channels_, 0.0f);
  if (FAILED(d.client->GetService(__uuidof(IAudioClock), reinterpret_cast<void**>(&d.clock))) ||
      FAILED(d.clock->GetFrequency(&d.clockFrequency)) || d.clockFrequency == 0)
    SafeRelease(d.clock);
  // A stream opened the ordinary way runs at the device's default period.
  if (d.periodFrames == 0) {
    REFERENCE_TIME defaultPeriod = 0, minimumPeriod = 0;
    if (SUCCEEDED(d.client->GetDevicePeriod(&defaultPeriod, &minimumPeriod)) && defaultPeriod > 0)
      d.periodFrames = static_cast<UINT32>((defaultPeriod * rate_ + 5000000) / 10000000);
  }
  d.fill.emplace(d.periodFrames, d.bufferFrames, rate_);
  LARGE_INTEGER perSecond;
  QueryPerformanceFrequency(&perSecond);
  d.qpcPerSecond = std::max<int64_t>(1, perSecond.QuadPart);
  smallestPeriod_.store(d.smallestPeriod, std::memory_order_release);
  periodFrames_.store(d.fill->Period(), std::memory_order_release);
  bufferFrames_.store(d.bufferFrames, std::memory_order_release);
  PublishStats();
  // Start with the target of silence queued, as the device plays from the moment it starts.
  const UINT32 first = d.fill->FramesToWrite(0);
  BYTE* data = nullptr;
  if (first > 0 && SUCCEEDED(d.render->GetBuffer(first, &data)) &&
      SUCCEEDED(d.render->ReleaseBuffer(first, AUDCLNT_BUFFERFLAGS_SILENT)))
    d.framesWritten += first;
  if (FAILED(d.client->Start())) return false;
  d.started = true;
  return true;
}

HRESULT WasapiOutput::InitializeStream(const WAVEFORMATEX* mix) {
  Device& d = *device_;
  // Windows 10 and later offer shared streams at a shorter period than the default 10 ms; a press is then
  // heard that much sooner. Where the interface is missing (Windows 7 and 8, Wine) or the driver refuses,
  // the stream opens the ordinary way.
  IAudioClient3* client3 = nullptr;
  if (!plain_ &&
      SUCCEEDED(d.client->QueryInterface(__uuidof(IAudioClient3), reinterpret_cast<void**>(&client3)))) {
    UINT32 defaultPeriod = 0, fundamental = 0, minimum = 0, maximum = 0;
    UINT32 period = 0;
    if (SUCCEEDED(client3->GetSharedModeEnginePeriod(mix, &defaultPeriod, &fundamental, &minimum, &maximum)))
      period = ChooseSharedPeriod(fundamental, minimum, maximum);
    HRESULT opened = E_FAIL;
    if (period > 0)
      opened = client3->InitializeSharedAudioStream(AUDCLNT_STREAMFLAGS_EVENTCALLBACK, period, mix, nullptr);
    SafeRelease(client3);
    if (SUCCEEDED(opened)) {
      d.smallestPeriod = true;
      d.periodFrames = period;
      return opened;
    }
    if (period > 0) {
      // A refused initialisation may leave the client half set up: the ordinary way starts on a new one.
      SafeRelease(d.client);
      if (FAILED(d.endpoint->Activate(__uuidof(IAudioClient), CLSCTX_ALL, nullptr,
                                      reinterpret_cast<void**>(&d.client))))
        return E_FAIL;
    }
  }
  // The buffer is only filled to the short target; its size is the room the margin has to grow into when
  // the machine is so busy that the thread wakes tens of milliseconds late.
  return d.client->Initialize(AUDCLNT_SHAREMODE_SHARED,
                              AUDCLNT_STREAMFLAGS_EVENTCALLBACK | AUDCLNT_STREAMFLAGS_NOPERSIST,
                              plain_ ? 0 : kBufferDuration, 0, mix, nullptr);
}

void WasapiOutput::TakePublished() {
  AcquireSRWLockExclusive(&lock_);
  if (currentGeneration_ != publishedGeneration_) {
    current_ = published_;
    currentGeneration_ = publishedGeneration_;
  }
  ReleaseSRWLockExclusive(&lock_);
  pickedGeneration_.store(currentGeneration_, std::memory_order_release);
}

int64_t WasapiOutput::HeardAt(int64_t now, uint32_t padding) const {
  const Device& d = *device_;
  // What is queued ahead plays first: the next frame written leaves the buffer after it. The device's clock
  // also knows what lies beyond the buffer (the system's mixer, a sound server), which differs between two
  // devices: it tells when the device played which frame, so the next frame's time follows from it.
  const int64_t fromPadding = now + static_cast<int64_t>(padding) * d.qpcPerSecond / rate_;
  UINT64 position = 0, positionTime = 0;
  if (d.clock == nullptr || FAILED(d.clock->GetPosition(&position, &positionTime)) || positionTime == 0)
    return fromPadding;
  const double playedFrames = static_cast<double>(position) * rate_ / static_cast<double>(d.clockFrequency);
  const double ahead = static_cast<double>(d.framesWritten) - playedFrames;
  if (ahead < 0) return fromPadding;
  const double at = static_cast<double>(positionTime) * static_cast<double>(d.qpcPerSecond) / 1e7 +
                    ahead * static_cast<double>(d.qpcPerSecond) / rate_;
  return static_cast<int64_t>(at);
}

uint32_t WasapiOutput::LateFrames() {
  Device& d = *device_;
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  const int64_t gap = d.lastEventQpc != 0 ? now.QuadPart - d.lastEventQpc : 0;
  d.lastEventQpc = now.QuadPart;
  if (gap > d.longestGapQpc) {
    d.longestGapQpc = gap;
    longestGapUs_.store(static_cast<uint32_t>(std::min<int64_t>(gap * 1000000 / d.qpcPerSecond, UINT32_MAX)),
                        std::memory_order_release);
  }
  const int64_t gapFrames = gap * rate_ / d.qpcPerSecond;
  return gapFrames > d.fill->Period()
             ? static_cast<uint32_t>(std::min<int64_t>(gapFrames - d.fill->Period(), UINT32_MAX))
             : 0;
}

bool WasapiOutput::FillBuffer(bool deviceEvent) {
  Device& d = *device_;

  UINT32 padding = 0;
  if (FAILED(d.client->GetCurrentPadding(&padding))) return false;
  const bool sounding =
      current_ && (mixer_ != nullptr ? mixer_->sounding(*current_) : AnyVoiceSounding(*current_));
  // Topped up to the short target only: a sound that starts now is queued behind at most that much.
  FillTarget& fill = *d.fill;
  fill.Observe(padding, deviceEvent, d.soundQueued && sounding, deviceEvent ? LateFrames() : 0);
  PublishStats();
  UINT32 frames = fill.FramesToWrite(padding);
  if (plain_) {
    // The comparison's "before": the system's smallest buffer, kept full while a sound plays and a period
    // and a half ahead otherwise.
    const UINT32 plainTarget = sounding ? d.bufferFrames : std::min(d.bufferFrames, fill.Period() * 3 / 2);
    frames = padding < plainTarget ? plainTarget - padding : 0;
  }
  if (frames == 0) return true;

  BYTE* data = nullptr;
  if (FAILED(d.render->GetBuffer(frames, &data))) return false;
  const size_t samples = static_cast<size_t>(frames) * channels_;
  float* mixTarget = d.kind == SampleKind::kFloat32 ? reinterpret_cast<float*>(data) : scratch_.data();
  StartedVoices started;
  bool audible = false;
  if (current_ && !current_->empty()) {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    const int64_t heardAt = HeardAt(now.QuadPart, padding);
    audible = mixer_ != nullptr
                  ? mixer_->render(*current_, rate_, mixTarget, frames, channels_, &started, now.QuadPart,
                                   heardAt, d.qpcPerSecond)
                  : RenderVoices(*current_, mixTarget, frames, channels_, &started, now.QuadPart, heardAt);
  }
  const MixTap tap = (mixer_ == nullptr ? gMixTap : gMonitorMixTap).load(std::memory_order_acquire);
  if (tap != nullptr) {
    if (!audible) std::fill(mixTarget, mixTarget + samples, 0.0f);
    tap(mixTarget, frames, channels_,
        (mixer_ == nullptr ? gMixTapContext : gMonitorMixTapContext).load(std::memory_order_acquire));
  }
  if (audible && d.kind == SampleKind::kInt16) {
    auto* out = reinterpret_cast<int16_t*>(data);
    for (size_t i = 0; i < samples; ++i) out[i] = ToInt16(scratch_[i]);
  } else if (audible && d.kind == SampleKind::kInt32) {
    auto* out = reinterpret_cast<int32_t*>(data);
    for (size_t i = 0; i < samples; ++i) out[i] = ToInt32(scratch_[i]);
  }
  if (FAILED(d.render->ReleaseBuffer(frames, audible ? 0 : AUDCLNT_BUFFERFLAGS_SILENT))) return false;
  d.framesWritten += frames;
  d.soundQueued = audible;
  if (started.count > 0) {
    const std::atomic<FirstFrameHook>& hookSlot = mixer_ != nullptr ? *mixer_->hook : gFirstFrameHook;
    const FirstFrameHook hook = hookSlot.load(std::memory_order_acquire);
    if (hook != nullptr) {
      LARGE_INTEGER now;
      QueryPerformanceCounter(&now);
      void* context =
          (mixer_ != nullptr ? *mixer_->hookContext : gFirstFrameContext).load(std::memory_order_acquire);
      const double queuedAheadMs = 1000.0 * padding / rate_;
      for (int i = 0; i < started.count; ++i) hook(started.handles[i], now.QuadPart, queuedAheadMs, context);
    }
  }
  return true;
}

}  // namespace audio
