#include "app/soundpad/audio_startup.h"

#include <windows.h>

#include "audio/audio_engine.h"

namespace soundpad {
namespace {

// The same rate the device box's own opening uses: what the silent device keeps sounds at.
constexpr int kSampleRate = 44100;
// A job that does not end in this time is given up on: the caller goes on as if it had ended.
constexpr DWORD kLongestWaitMs = 15000;

// One job on its own thread; its event is set when the job has ended. Started and waited for on the GUI
// thread; the sound prefetch's thread waits for it too, once it has been started.
class BackgroundJob {
 public:
  void Start(void (*job)()) {
    if (done_ != nullptr) return;
    done_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (done_ == nullptr) {
      job();
      return;
    }
    job_ = job;
    HANDLE thread = CreateThread(nullptr, 0, &BackgroundJob::Run, this, 0, nullptr);
    if (thread == nullptr) {
      job();
      SetEvent(done_);
      return;
    }
    CloseHandle(thread);
  }

  void Wait() const {
    if (done_ != nullptr) WaitForSingleObject(done_, kLongestWaitMs);
  }

 private:
  static DWORD WINAPI Run(void* self) {
    auto* me = static_cast<BackgroundJob*>(self);
    me->job_();
    SetEvent(me->done_);
    return 0;
  }

  HANDLE done_ = nullptr;
  void (*job_)() = nullptr;
};

BackgroundJob& SlotPathsJob() {
  static BackgroundJob job;
  return job;
}

BackgroundJob& DeviceJob() {
  static BackgroundJob job;
  return job;
}

int gDevice = audio::kDefaultDevice;

void OpenDevice() {
  SlotPathsJob().Wait();
  audio::Init(gDevice, kSampleRate, nullptr);
}

}  // namespace

void NormaliseSlotPathsInBackground(void (*normalise)()) {
  SlotPathsJob().Start(normalise);
}

void OpenOutputDeviceInBackground(int device) {
  gDevice = device;
  DeviceJob().Start(&OpenDevice);
}

void WaitForSlotPaths() { SlotPathsJob().Wait(); }

void WaitForAudioStartup() {
  SlotPathsJob().Wait();
  DeviceJob().Wait();
}

}  // namespace soundpad
