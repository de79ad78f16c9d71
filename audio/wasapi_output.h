#pragma once
// The one output stream: WASAPI shared mode, event driven, opened at Init and kept running until Free,
// rendering silence while nothing plays so that a sound starts without waking a device. Its thread, in the
// MMCSS "Audio" class, mixes the voices it is handed and never decodes, reads files or waits on a lock the
// GUI thread can hold for longer than a pointer swap.
// Opening and closing wait for the thread only up to a deadline: a driver that hangs in either (a Bluetooth
// headset connecting, a stuck driver) leaves its thread behind, holding the object alive until it ends.
#include <windows.h>
#include <mmreg.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/first_frame_hook.h"
#include "audio/output_stats.h"
#include "audio/voice.h"

namespace audio {

class WasapiOutput : public std::enable_shared_from_this<WasapiOutput> {
 public:
  WasapiOutput();
  ~WasapiOutput();
  WasapiOutput(const WasapiOutput&) = delete;
  WasapiOutput& operator=(const WasapiOutput&) = delete;

  // Opens the endpoint (empty id: the default console endpoint) and starts rendering; waits until the
  // stream runs or has failed, at most `timeoutMs`. An open that takes longer is given up: its thread ends
  // by itself whenever the driver lets it go. Once per object, which a shared_ptr must own.
  bool Open(const std::wstring& endpointId, DWORD timeoutMs);
  // Stops rendering and waits for the thread at most `timeoutMs`; false when the thread was left behind.
  bool Close(DWORD timeoutMs);

  // The id of the endpoint opened (the default's own id when opened as the default); empty before.
  const std::wstring& OpenedEndpointId() const { return openedId_; }
  // The device went away (unplugged, disabled, driver restart): the stream plays no more.
  bool Lost() const { return lost_.load(std::memory_order_acquire); }

  uint32_t Rate() const { return rate_; }
  int Channels() const { return channels_; }

  // Hands the render thread a new voice list; it takes it at its next buffer. Lists the render thread may
  // still hold are kept alive here, so no sound is ever freed on the render thread.
  void Publish(std::shared_ptr<const VoiceList> voices);
  // Makes the render thread fill the room free in the device buffer now, rather than at the next period.
  void Wake();

  static void SetFirstFrameHook(FirstFrameHook hook, void* context);

  // What an output mixes in place of the voices as they stand (RenderVoices), and whom it tells of first
  // frames in place of the process-wide hook; a second output that plays at its own rate brings its own.
  // Set before Open; the object pointed to outlives the output.
  struct Mixer {
    bool (*sounding)(const VoiceList& voices);
    // `now` and `heardAt` (when the first frame of `out` leaves the device) in QueryPerformanceCounter
    // ticks, `ticksPerSecond` of them a second.
    bool (*render)(const VoiceList& voices, uint32_t outRate, float* out, size_t frames, int channels,
                   StartedVoices* started, int64_t now, int64_t heardAt, int64_t ticksPerSecond);
    const std::atomic<FirstFrameHook>* hook;
    const std::atomic<void*>* hookContext;
  };
  void UseMixer(const Mixer* mixer) { mixer_ = mixer; }

  // The stream's figures as the render thread last left them; `open` false when no stream runs.
  OutputStats Stats() const;
  // For comparisons: outputs opened from now on buffer the plain way (the system's smallest buffer, kept
  // full while a sound plays) rather than to the short target. The environment variable
  // LANXI_AUDIO_PLAIN_BUFFERING does the same for a whole process, so the program itself can be compared.
  static void SetPlainBuffering(bool plain);

  // For tests. Render passes run so far (each wake-up of the render thread is one). MarkLost makes the
  // device behave as one that went away. The mix tap sees every buffer mixed, as floats, on the render
  // thread.
  uint64_t RenderPasses() const { return passes_.load(std::memory_order_acquire); }
  void MarkLost() { lostRequested_.store(true, std::memory_order_release); }
  // From now on the threads of outputs opening (`open`) or closing (`close`) hang, as a stuck driver does,
  // until HangNoMore.
  static void HangInDriver(bool open, bool close);
  static void HangNoMore();
  static int Hanging();  // threads hanging there now
  using MixTap = void (*)(const float* samples, size_t frames, int channels, void* context);
  static void SetMixTap(MixTap tap, void* context);
  // The same for the buffers of outputs that mix through a Mixer of their own (the monitor).
  static void SetMonitorMixTap(MixTap tap, void* context);

 private:
  enum class SampleKind { kFloat32, kInt16, kInt32 };

  static DWORD WINAPI ThreadMain(void* param);
  void Run();
  bool OpenOnThread();
  // Initialises the client for the shared stream at the smallest period offered, else the default one.
  HRESULT InitializeStream(const WAVEFORMATEX* mix);
  // Takes the voice list last published, if it is new.
  void TakePublished();
  // `deviceEvent`: the device signalled, rather than a press waking the thread early.
  bool FillBuffer(bool deviceEvent);
  void PublishStats();
  // How much later than a period after the last one this device wake-up came, in frames; remembers it.
  uint32_t LateFrames();
  // When the next frame written leaves the device, in counter ticks, `now` being the time and `padding`
  // the frames queued.
  int64_t HeardAt(int64_t now, uint32_t padding) const;
  void ReleaseRetired();

  std::wstring endpointId_;
  const Mixer* mixer_ = nullptr;
  std::wstring openedId_;  // written by the render thread before it signals readiness
  bool plain_ = false;
  HANDLE thread_ = nullptr;
  HANDLE stopEvent_ = nullptr;
  HANDLE wakeEvent_ = nullptr;
  HANDLE readyEvent_ = nullptr;
  // Written by the render thread before it signals readiness, read by the opener and by Stats().
  std::atomic<bool> openResult_{false};

  // Set by the render thread before it signals readiness.
  uint32_t rate_ = 0;
  int channels_ = 0;

  // Render-thread state.
  struct Device;
  std::unique_ptr<Device> device_;
  std::shared_ptr<const VoiceList> current_;
  uint64_t currentGeneration_ = 0;
  std::vector<float> scratch_;
  std::atomic<uint64_t> passes_{0};
  std::atomic<bool> lostRequested_{false};
  std::atomic<bool> lost_{false};

  // Written by the render thread after every pass, read by Stats() from any thread.
  std::atomic<bool> smallestPeriod_{false};
  std::atomic<uint32_t> periodFrames_{0}, bufferFrames_{0}, targetFrames_{0}, highestTargetFrames_{0};
  std::atomic<uint64_t> glitches_{0}, lateWakeups_{0}, deviceEvents_{0};
  std::atomic<uint32_t> longestGapUs_{0};

  // Handoff between the GUI thread and the render thread, guarded by `lock_` for the length of a pointer
  // copy.
  SRWLOCK lock_ = SRWLOCK_INIT;
  std::shared_ptr<const VoiceList> published_;
  uint64_t publishedGeneration_ = 0;
  std::atomic<uint64_t> pickedGeneration_{0};

  // GUI-thread side: lists replaced while the render thread may still use them.
  std::vector<std::pair<uint64_t, std::shared_ptr<const VoiceList>>> retired_;
};

}  // namespace audio
