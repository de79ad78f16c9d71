// The program's end and the output device's open on its worker: a device chosen just before the end is let
// finish opening before the engine is freed, so nothing opens the engine again while the process ends.
#include <windows.h>

#include <atomic>

#include <gtest/gtest.h>

#include "app/soundpad/audio_startup.h"
#include "app/soundpad/playback.h"

namespace {

TEST(DeviceOpensAtTheEnd, FreeAudioLetsAnOpenUnderWayFinishFirst) {
  static std::atomic<bool> opened{false};
  opened = false;
  soundpad::OpenOutputDeviceInBackground([] {
    Sleep(300);
    opened = true;
  });
  soundpad::FreeAudio();
  EXPECT_TRUE(opened.load()) << "the engine was freed while the open still ran";
}

TEST(DeviceOpensAtTheEnd, TheWaitIsBounded) {
  static std::atomic<bool> release{false};
  release = false;
  soundpad::OpenOutputDeviceInBackground([] {
    while (!release.load()) Sleep(5);
  });
  EXPECT_FALSE(soundpad::WaitForDeviceOpens(50))
      << "an open that has not ended is not waited for beyond the bound";
  release = true;
  EXPECT_TRUE(soundpad::WaitForDeviceOpens(5000));
}

}  // namespace
