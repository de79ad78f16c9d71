// The working-set clean-up: one trim at a time, and one notice per deactivation of the application however
// many skinned windows (shown or hidden) hear of it.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "app/shell/working_set_cleanup.h"
#include "skin/skin_object.h"
#include "skin_test_support.h"

namespace {

bool WaitFor(const std::function<bool()>& condition) {
  for (int i = 0; i < 500; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return condition();
}

TEST(WorkingSetCleanup, QuickSwitchesStartOneTrimAtATime) {
  std::atomic<int> inside{0}, most{0};
  HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  shell::WorkingSetCleanup cleanup([&] {
    most = std::max(most.load(), ++inside);
    WaitForSingleObject(release, 10000);
    --inside;
  });
  EXPECT_TRUE(cleanup.Start());
  for (int i = 0; i < 19; ++i) EXPECT_FALSE(cleanup.Start()) << "switch " << i;
  EXPECT_EQ(cleanup.StartedCount(), 1);
  SetEvent(release);
  ASSERT_TRUE(WaitFor([&] { return !cleanup.Running(); }));
  // Once the trim is over, the next deactivation starts the next one.
  EXPECT_TRUE(cleanup.Start());
  ASSERT_TRUE(WaitFor([&] { return !cleanup.Running(); }));
  EXPECT_EQ(cleanup.StartedCount(), 2);
  EXPECT_EQ(most.load(), 1);
  CloseHandle(release);
}

TEST(WorkingSetCleanup, TheRealTrimReturnsAndTheProcessGoesOn) {
  shell::WorkingSetCleanup cleanup;
  std::vector<char> touched(8 << 20, 1);
  ASSERT_TRUE(cleanup.Start());
  ASSERT_TRUE(WaitFor([&] { return !cleanup.Running(); }));
  EXPECT_EQ(touched[touched.size() - 1], 1);  // the pages come back when touched
}

TEST(WorkingSetCleanup, OneNoticePerDeactivationOfTheApplication) {
  skin::Skin().SetDefaults();
  int notices = 0;
  skin::Skin().onApplicationDeactivated = [&] { ++notices; };
  HWND shown = skin::testing::NewTopLevel(200, 150, 0, /*show=*/true);
  HWND hidden = skin::testing::NewTopLevel(200, 150);
  skin::Skin().AttachWindow(shown);
  skin::Skin().AttachWindow(hidden);
  for (int round = 1; round <= 20; ++round) {
    SendMessageW(shown, WM_ACTIVATEAPP, TRUE, 0);
    SendMessageW(hidden, WM_ACTIVATEAPP, TRUE, 0);
    SendMessageW(shown, WM_ACTIVATEAPP, FALSE, 0);
    SendMessageW(hidden, WM_ACTIVATEAPP, FALSE, 0);
    EXPECT_EQ(notices, round);
  }
  skin::Skin().onApplicationDeactivated = nullptr;
  DestroyWindow(shown);
  DestroyWindow(hidden);
  skin::testing::Pump();
}

}  // namespace
