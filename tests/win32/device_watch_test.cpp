// The endpoint watch thread: started and stopped at any pace (the monitor is switched off and on as fast as
// the host clicks), it leaves no handle behind and no thread running, even when Stop does not wait for it.
#include "audio/device_watch.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>

namespace audio {
namespace {

std::atomic<int> checks{0};
void CountCheck(bool, bool) { checks.fetch_add(1); }

// The process's handles: the system's count where it answers (Windows); else the place the next handle
// takes, which is the lowest free entry of the handle table (Wine), so that handles left open push it up.
DWORD HandleCount() {
  DWORD count = 0;
  if (GetProcessHandleCount(GetCurrentProcess(), &count) && count > 0) return count;
  HANDLE probe = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  const auto place = static_cast<DWORD>(reinterpret_cast<UINT_PTR>(probe) / 4);
  CloseHandle(probe);
  return place;
}

TEST(DeviceWatchTest, StartAndStopWithoutWaitingLeaveNothingBehind) {
  // One round first, so that COM and the endpoint enumerator are loaded and counted before the baseline.
  {
    DeviceWatch watch;
    watch.Start(&CountCheck, 10);
    watch.Stop(5000);
  }
  const DWORD before = HandleCount();
  ASSERT_GT(before, 0u) << "no handle count in this system";
  for (int i = 0; i < 40; ++i) {
    DeviceWatch watch;
    watch.Start(&CountCheck, 10);
    watch.Poke();
    watch.Stop(0);  // the thread may not even have begun
  }
  // The threads left behind end by themselves, closing what they held.
  const DWORD deadline = GetTickCount() + 10000;
  DWORD after = HandleCount();
  while (after > before + 2 && GetTickCount() < deadline) {
    Sleep(20);
    after = HandleCount();
  }
  EXPECT_LE(after, before + 2) << "handles left by 40 watches stopped at once";
  // And none of them goes on checking: the count of checks stands still within a few seconds.
  bool still = false;
  const DWORD quiet = GetTickCount() + 5000;
  while (!still && GetTickCount() < quiet) {
    const int seen = checks.load();
    Sleep(200);
    still = checks.load() == seen;
  }
  EXPECT_TRUE(still) << "a stopped watch goes on checking";
}

}  // namespace
}  // namespace audio
