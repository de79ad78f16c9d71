#include "audio/wasapi_output.h"

#include <windows.h>
#include <audioclient.h>
#include <avrt.h>
#include <mmdeviceapi.h>
#include <mmreg.h>
#include <ks.h>
#include <ksmedia.h>

#include <algorithm>
#include <cstring>

#include "audio/com_thread.h"

namespace audio {
namespace {

std::atomic<FirstFrameHook> gFirstFrameHook{nullptr};
std::atomic<void*> gFirstFrameContext{nullptr};
std::atomic<WasapiOutput::MixTap> gMixTap{nullptr};
std::atomic<void*> gMixTapContext{nullptr};

// Waits on the device event time out after this long when the device stops signalling (unplugged, or a
// driver that stalls); the loop then just looks again.
constexpr DWORD kDeviceWaitMs = 500;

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
  HANDLE bufferEvent = nullptr;
  HANDLE mmcss = nullptr;
  UINT32 bufferFrames = 0;
  UINT32 idleFrames = 0;  // how far ahead silence is queued while nothing plays
  SampleKind kind = SampleKind::kFloat32;
  bool started = false;
  bool lost = false;

  ~Device() {
    if (client != nullptr && started) client->Stop();
    SafeRelease(render);
    SafeRelease(client);
    SafeRelease(endpoint);
    SafeRelease(enumerator);
    if (bufferEvent != nullptr) CloseHandle(bufferEvent);
    if (mmcss != nullptr) AvRevertMmThreadCharacteristics(mmcss);
  }
};

WasapiOutput::WasapiOutput() = default;

WasapiOutput::~WasapiOutput() { Close(); }

void WasapiOutput::SetFirstFrameHook(FirstFrameHook hook, void* context) {
  gFirstFrameContext.store(context, std::memory_order_release);
  gFirstFrameHook.store(hook, std::memory_order_release);
}

void WasapiOutput::SetMixTap(MixTap tap, void* context) {
  gMixTapContext.store(context, std::memory_order_release);
  gMixTap.store(tap, std::memory_order_release);
}

bool WasapiOutput::Open(const std::wstring& endpointId) {
  Close();
  endpointId_ = endpointId;
  openResult_ = false;
  stopEvent_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  wakeEvent_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  readyEvent_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (stopEvent_ == nullptr || wakeEvent_ == nullptr || readyEvent_ == nullptr) {
    Close();
    return false;
  }
  thread_ = CreateThread(nullptr, 0, &WasapiOutput::ThreadMain, this, 0, nullptr);
  if (thread_ == nullptr) {
    Close();
    return false;
  }
  HANDLE waits[2] = {readyEvent_, thread_};
  WaitForMultipleObjects(2, waits, FALSE, INFINITE);
  if (!openResult_) {
    Close();
    return false;
  }
  return true;
}

void WasapiOutput::Close() {
  if (thread_ != nullptr) {
    SetEvent(stopEvent_);
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
    thread_ = nullptr;
  }
  for (HANDLE* h : {&stopEvent_, &wakeEvent_, &readyEvent_}) {
    if (*h != nullptr) CloseHandle(*h);
    *h = nullptr;
  }
  // The render thread has ended: nothing of it holds a list any more.
  current_.reset();
  published_.reset();
  retired_.clear();
  currentGeneration_ = publishedGeneration_ = 0;
  pickedGeneration_.store(0);
  rate_ = 0;
  channels_ = 0;
}

void WasapiOutput::Publish(std::shared_ptr<const VoiceList> voices) {
  if (thread_ == nullptr) return;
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

DWORD WINAPI WasapiOutput::ThreadMain(void* self) {
  static_cast<WasapiOutput*>(self)->Run();
  return 0;
}

void WasapiOutput::Run() {
  const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  device_ = std::make_unique<Device>();
  DWORD taskIndex = 0;
  device_->mmcss = AvSetMmThreadCharacteristicsW(L"Audio", &taskIndex);
  openResult_ = OpenOnThread();
  SetEvent(readyEvent_);
  if (openResult_) {
    HANDLE waits[3] = {stopEvent_, device_->bufferEvent, wakeEvent_};
    for (;;) {
      const DWORD woke = WaitForMultipleObjects(3, waits, FALSE, kDeviceWaitMs);
      if (woke == WAIT_OBJECT_0) break;
      TakePublished();
      if (lostRequested_.load(std::memory_order_acquire)) device_->lost = true;
      if (!device_->lost && !FillBuffer()) {
        // The device went away (unplugged, disabled, format changed): stay silent until Free. The voice
        // lists handed over are still taken, so the streams the GUI thread frees are released.
        device_->lost = true;
      }
      passes_.fetch_add(1, std::memory_order_release);
    }
  }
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
  HRESULT initialized = E_FAIL;
  if (formatOk) {
    // A zero duration lets the engine pick its smallest buffer for event-driven streams.
    initialized = d.client->Initialize(AUDCLNT_SHAREMODE_SHARED,
                                       AUDCLNT_STREAMFLAGS_EVENTCALLBACK | AUDCLNT_STREAMFLAGS_NOPERSIST, 0,
                                       0, mix, nullptr);
  }
  rate_ = mix->nSamplesPerSec;
  channels_ = mix->nChannels;
  CoTaskMemFree(mix);
  if (FAILED(initialized)) return false;
  d.bufferEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  if (d.bufferEvent == nullptr || FAILED(d.client->SetEventHandle(d.bufferEvent)) ||
      FAILED(d.client->GetBufferSize(&d.bufferFrames)) ||
      FAILED(d.client->GetService(__uuidof(IAudioRenderClient), reinterpret_cast<void**>(&d.render))))
    return false;
  scratch_.assign(static_cast<size_t>(d.bufferFrames) * channels_, 0.0f);
  // While nothing plays, only a period and a half of silence is queued instead of the whole buffer: a sound
  // that starts is written behind that, not behind a full buffer. An underrun of silence is inaudible.
  REFERENCE_TIME defaultPeriod = 0, minimumPeriod = 0;
  d.idleFrames = d.bufferFrames;
  if (SUCCEEDED(d.client->GetDevicePeriod(&defaultPeriod, &minimumPeriod)) && defaultPeriod > 0) {
    const auto periodFrames = static_cast<UINT32>(defaultPeriod * rate_ / 10000000);
    d.idleFrames = std::min(d.bufferFrames, periodFrames + periodFrames / 2);
  }
  // Start with a buffer of silence, as the device plays from the moment it starts.
  BYTE* data = nullptr;
  if (SUCCEEDED(d.render->GetBuffer(d.bufferFrames, &data)))
    d.render->ReleaseBuffer(d.bufferFrames, AUDCLNT_BUFFERFLAGS_SILENT);
  if (FAILED(d.client->Start())) return false;
  d.started = true;
  return true;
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

bool WasapiOutput::FillBuffer() {
  Device& d = *device_;

  UINT32 padding = 0;
  if (FAILED(d.client->GetCurrentPadding(&padding))) return false;
  const bool sounding = current_ && AnyVoiceSounding(*current_);
  const UINT32 target = sounding ? d.bufferFrames : d.idleFrames;
  const UINT32 frames = padding < target ? target - padding : 0;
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
    audible = RenderVoices(*current_, mixTarget, frames, channels_, &started, now.QuadPart);
  }
  if (const MixTap tap = gMixTap.load(std::memory_order_acquire)) {
    if (!audible) std::fill(mixTarget, mixTarget + samples, 0.0f);
    tap(mixTarget, frames, channels_, gMixTapContext.load(std::memory_order_acquire));
  }
  if (audible && d.kind == SampleKind::kInt16) {
    auto* out = reinterpret_cast<int16_t*>(data);
    for (size_t i = 0; i < samples; ++i) out[i] = ToInt16(scratch_[i]);
  } else if (audible && d.kind == SampleKind::kInt32) {
    auto* out = reinterpret_cast<int32_t*>(data);
    for (size_t i = 0; i < samples; ++i) out[i] = ToInt32(scratch_[i]);
  }
  if (FAILED(d.render->ReleaseBuffer(frames, audible ? 0 : AUDCLNT_BUFFERFLAGS_SILENT))) return false;
  if (started.count > 0) {
    const FirstFrameHook hook = gFirstFrameHook.load(std::memory_order_acquire);
    if (hook != nullptr) {
      LARGE_INTEGER now;
      QueryPerformanceCounter(&now);
      void* context = gFirstFrameContext.load(std::memory_order_acquire);
      const double queuedAheadMs = 1000.0 * padding / rate_;
      for (int i = 0; i < started.count; ++i) hook(started.handles[i], now.QuadPart, queuedAheadMs, context);
    }
  }
  return true;
}

}  // namespace audio
