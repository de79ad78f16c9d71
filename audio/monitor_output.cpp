#include "audio/monitor_output.h"

#include <atomic>

#include "audio/monitor_mix.h"
#include "audio/wasapi_output.h"

namespace audio {
namespace {

// The engine's deadlines for a device that hangs in its driver, and its poll while a device is away.
constexpr DWORD kOpenDeadlineMs = 5000;
constexpr DWORD kCloseDeadlineMs = 2000;
constexpr DWORD kLookAgainMs = 500;

// The hook the caller set; the output calls the trampoline below, which adds where in its buffer each sound
// really starts (a start lined up with the main output's begins after silence, or a few frames in).
std::atomic<FirstFrameHook> gCallerHook{nullptr};
std::atomic<void*> gCallerContext{nullptr};
std::atomic<FirstFrameHook> gHook{nullptr};
std::atomic<void*> gHookContext{nullptr};

// Render thread: the shifts of the starts of the buffer mixed last, by their place in StartedVoices.
thread_local StartedVoices tStarted;
thread_local double tShiftMs[StartedVoices::kCapacity];

bool Sounding(const VoiceList& voices) { return AnyMonitorVoiceSounding(voices); }

bool Render(const VoiceList& voices, uint32_t outRate, float* out, size_t frames, int channels,
            StartedVoices* started, int64_t now, int64_t heardAt, int64_t ticksPerSecond) {
  const bool audible = RenderMonitorVoices(voices, outRate, out, frames, channels, started, now, heardAt,
                                           ticksPerSecond, tShiftMs);
  tStarted = *started;
  return audible;
}

void ShiftedHook(uint32_t handle, int64_t qpc, double queuedAheadMs, void*) {
  const FirstFrameHook hook = gCallerHook.load(std::memory_order_acquire);
  if (hook == nullptr) return;
  double shiftMs = 0;
  for (int i = 0; i < tStarted.count; ++i) {
    if (tStarted.handles[i] == handle) shiftMs = tShiftMs[i];
  }
  hook(handle, qpc, queuedAheadMs + shiftMs, gCallerContext.load(std::memory_order_acquire));
}

const WasapiOutput::Mixer kMonitorMixer = {&Sounding, &Render, &gHook, &gHookContext};

DWORD WINAPI CloseThread(void* param) {
  {
    std::unique_ptr<std::shared_ptr<WasapiOutput>> output(static_cast<std::shared_ptr<WasapiOutput>*>(param));
    (*output)->Close(kCloseDeadlineMs);
  }
  // Closed (or left to its render thread, which holds it until it ends): the watch may open the next one.
  MonitorOutput::Instance().LookNow();
  return 0;
}

}  // namespace

MonitorOutput& MonitorOutput::Instance() {
  static MonitorOutput* monitor = new MonitorOutput;
  return *monitor;
}

void MonitorOutput::SetFirstFrameHook(FirstFrameHook hook, void* context) {
  gCallerContext.store(context, std::memory_order_release);
  gCallerHook.store(hook, std::memory_order_release);
  gHook.store(hook != nullptr ? &ShiftedHook : nullptr, std::memory_order_release);
}

void MonitorOutput::AddVoice(uint32_t handle, const std::shared_ptr<const Voice>& mainVoice) {
  std::lock_guard<std::mutex> guard(lock_);
  if (wanted_.empty()) return;
  voices_[handle] = std::make_shared<MonitorVoice>(handle, mainVoice->sound,
                                                   output_ ? rate_ : mainVoice->sound->rate, mainVoice);
  PublishLocked();
}

void MonitorOutput::Play(uint32_t handle, bool restart, int64_t holdUntil) {
  std::lock_guard<std::mutex> guard(lock_);
  auto found = voices_.find(handle);
  if (found == voices_.end()) return;
  RequestHeldPlay(*found->second, restart, holdUntil);
}

void MonitorOutput::ReleaseHold(uint32_t handle) {
  std::lock_guard<std::mutex> guard(lock_);
  auto found = voices_.find(handle);
  if (found == voices_.end()) return;
  audio::ReleaseHold(*found->second);
  if (output_) output_->Wake();
}

void MonitorOutput::SetVolume(uint32_t handle, float volume) {
  std::lock_guard<std::mutex> guard(lock_);
  auto found = voices_.find(handle);
  if (found != voices_.end()) found->second->volume.store(volume, std::memory_order_relaxed);
}

void MonitorOutput::Stop(uint32_t handle) {
  std::lock_guard<std::mutex> guard(lock_);
  auto found = voices_.find(handle);
  if (found != voices_.end()) found->second->playing.store(false, std::memory_order_release);
}

void MonitorOutput::StopAll() {
  std::lock_guard<std::mutex> guard(lock_);
  for (auto& entry : voices_) entry.second->playing.store(false, std::memory_order_release);
}

void MonitorOutput::Remove(uint32_t handle) {
  std::lock_guard<std::mutex> guard(lock_);
  auto found = voices_.find(handle);
  if (found == voices_.end()) return;
  LetGo(*found->second);
  voices_.erase(found);
  PublishLocked();
}

void MonitorOutput::Clear() {
  std::lock_guard<std::mutex> guard(lock_);
  if (voices_.empty()) return;
  LetGoAllLocked();
  voices_.clear();
  PublishLocked();
}

void MonitorOutput::LetGoAllLocked() {
  for (const auto& entry : voices_) LetGo(*entry.second);
}

void MonitorOutput::PublishLocked() {
  if (!output_) return;
  auto list = std::make_shared<VoiceList>();
  list->reserve(voices_.size());
  for (const auto& entry : voices_) list->push_back(entry.second);
  output_->Publish(std::move(list));
}

void MonitorOutput::RebuildVoicesLocked() {
  LetGoAllLocked();
  for (auto& entry : voices_) {
    auto fresh = std::make_shared<MonitorVoice>(entry.first, entry.second->sound, rate_,
                                                static_cast<const MonitorVoice&>(*entry.second).paired);
    fresh->volume.store(entry.second->volume.load(std::memory_order_relaxed), std::memory_order_relaxed);
    entry.second = std::move(fresh);
  }
}

bool MonitorOutput::AnyLeftBehindLocked() {
  std::erase_if(leftBehind_, [](const std::weak_ptr<WasapiOutput>& output) { return output.expired(); });
  return !leftBehind_.empty();
}

void MonitorOutput::CloseInBackground(std::shared_ptr<WasapiOutput> output) {
  if (!output) return;
  {
    // Among those left behind until its thread has ended: no device is opened beside one still closing
    // (or hanging in its driver while it closes).
    std::lock_guard<std::mutex> guard(Instance().lock_);
    Instance().leftBehind_.push_back(output);
  }
  auto* owner = new std::shared_ptr<WasapiOutput>(std::move(output));
  HANDLE thread = CreateThread(nullptr, 0, &CloseThread, owner, 0, nullptr);
  if (thread == nullptr) {
    // Without a thread of its own the output is only told to stop; it ends by itself.
    (*owner)->Close(0);
    delete owner;
    return;
  }
  CloseHandle(thread);
}

void MonitorOutput::Choose(const std::wstring& endpointId) {
  std::shared_ptr<WasapiOutput> old;
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (endpointId == wanted_) return;
    wanted_ = endpointId;
    ++generation_;
    old = std::move(output_);
    rate_ = 0;
    LetGoAllLocked();
    voices_.clear();
  }
  // Closed beside the caller: a device that hangs in its driver must not hold up the GUI thread.
  CloseInBackground(std::move(old));
  std::lock_guard<std::mutex> guard(watchLock_);
  if (endpointId.empty()) {
    // A look under way (an open waiting on its driver) ends by itself and finds itself stale.
    watch_.Stop(0);
    return;
  }
  watch_.Start(&MonitorOutput::LookAgain, kLookAgainMs);
  watch_.Poke();
}

void MonitorOutput::SetMainDevice(const std::wstring& endpointId) {
  std::shared_ptr<WasapiOutput> old;
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (endpointId == mainId_) return;
    mainId_ = endpointId;
    if (output_ && !wanted_.empty() && wanted_ == endpointId) {
      // The voices stay paired; they are made anew for the device when it opens again.
      old = std::move(output_);
      rate_ = 0;
      LetGoAllLocked();
    }
  }
  CloseInBackground(std::move(old));
  LookNow();
}

void MonitorOutput::Shut(DWORD timeoutMs) {
  std::shared_ptr<WasapiOutput> old;
  {
    std::lock_guard<std::mutex> guard(lock_);
    wanted_.clear();
    mainId_.clear();
    ++generation_;
    old = std::move(output_);
    rate_ = 0;
    LetGoAllLocked();
    voices_.clear();
  }
  // The watch thread may be in an open or a close that hangs in its driver: it is waited for with no lock
  // held, so a choice made meanwhile (on the GUI thread) never waits behind it.
  HANDLE watch;
  {
    std::lock_guard<std::mutex> guard(watchLock_);
    watch = watch_.Detach();
  }
  WaitAndClose(watch, timeoutMs);
  if (old && !old->Close(timeoutMs)) {
    std::lock_guard<std::mutex> guard(lock_);
    leftBehind_.push_back(old);
  }
}

void MonitorOutput::LookAgain(bool /*defaultChanged*/, bool /*listChanged*/) { Instance().Look(); }

void MonitorOutput::LookNow() {
  std::lock_guard<std::mutex> guard(watchLock_);
  watch_.Poke();
}

// On the watch thread: opens the chosen device when it is not open or was lost.
void MonitorOutput::Look() {
  uint64_t generation;
  std::wstring id;
  std::shared_ptr<WasapiOutput> lost;
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (wanted_.empty() || wanted_ == mainId_ || AnyLeftBehindLocked()) return;
    if (output_ && !output_->Lost()) return;
    generation = generation_;
    id = wanted_;
    lost = std::move(output_);
    rate_ = 0;
    if (lost) LetGoAllLocked();
  }
  if (lost && !lost->Close(kCloseDeadlineMs)) {
    std::lock_guard<std::mutex> guard(lock_);
    leftBehind_.push_back(lost);
    return;
  }
  auto output = std::make_shared<WasapiOutput>();
  output->UseMixer(&kMonitorMixer);
  if (!output->Open(id, kOpenDeadlineMs)) {
    if (output.use_count() > 1) {  // its thread still hangs in the driver
      std::lock_guard<std::mutex> guard(lock_);
      leftBehind_.push_back(output);
    }
    return;
  }
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (generation_ == generation && !output_) {
      output_ = std::move(output);
      rate_ = output_->Rate();
      ++opens_;
      RebuildVoicesLocked();
      PublishLocked();
    }
  }
  // An open that a new choice made stale.
  if (output && !output->Close(kCloseDeadlineMs)) {
    std::lock_guard<std::mutex> guard(lock_);
    leftBehind_.push_back(output);
  }
}

std::wstring MonitorOutput::Chosen() {
  std::lock_guard<std::mutex> guard(lock_);
  return wanted_;
}

OutputStats MonitorOutput::Stats() {
  std::lock_guard<std::mutex> guard(lock_);
  return output_ ? output_->Stats() : OutputStats{};
}

bool MonitorOutput::Open() {
  std::lock_guard<std::mutex> guard(lock_);
  return output_ && !output_->Lost();
}

uint64_t MonitorOutput::Opens() {
  std::lock_guard<std::mutex> guard(lock_);
  return opens_;
}

void MonitorOutput::LoseDevice() {
  std::lock_guard<std::mutex> guard(lock_);
  if (output_) output_->MarkLost();
}

}  // namespace audio
