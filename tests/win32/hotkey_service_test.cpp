/*
 * Tests platform::HotkeyService against the real system hotkey table, using small popup windows.
 * Each registration ties a combination to a window and names a receiver. No keys are pressed: the
 * tests post WM_HOTKEY to the window themselves, run the message queue, and look at which ids
 * reached the receiver as kHotkeyFeedbackMessage. A result of 0 from Register means that nothing
 * was registered.
 */
#include "platform/hotkey_service.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// A combination nothing else on the test machine holds.
constexpr int kAllModifiers = 1 + 2 + 4;

// Global because a window procedure gets no pointer to the fixture; SetUp empties it for each
// test.
std::vector<WPARAM> gFeedback;

// Serves both fixture windows, since they share a class. It does nothing of its own with
// WM_HOTKEY, so an entry appears only when the feedback message arrives.
LRESULT CALLBACK ReceiverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == platform::kHotkeyFeedbackMessage) {
    gFeedback.push_back(wParam);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

class HotkeyServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = ReceiverProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"HotkeyServiceTestWindow";
    RegisterClassW(&windowClass);
    window = Create();
    receiver = Create();
    ASSERT_TRUE(window && receiver);
    gFeedback.clear();
  }
  void TearDown() override {
    DestroyWindow(receiver);
    // One test destroys this window itself.
    if (IsWindow(window)) DestroyWindow(window);
  }
  static HWND Create() {
    return CreateWindowExW(0, L"HotkeyServiceTestWindow", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
  }
  // Empties the thread's queue without waiting. Messages posted while others are being dispatched
  // are picked up in the same call.
  static void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }

  // Destroyed after TearDown has run, so the service outlives the fixture's windows.
  platform::HotkeyService service;
  HWND window = nullptr;
  HWND receiver = nullptr;
};

// The program's bits are 1 for Ctrl, 2 for Shift and 4 for Alt, whereas the system uses 2, 4 and
// 1, so a code passed on untranslated would mean other keys. Code 5 is 1 + 4 and becomes
// MOD_CONTROL | MOD_ALT, which is 3. Higher bits are ignored: 8 gives no flag, and -1, with every
// bit set, gives all three.
TEST(HotkeyModifiers, ProgramCodesBecomeSystemFlags) {
  const std::pair<int, UINT> cases[] = {
      {0, 0u},
      {1, MOD_CONTROL},
      {2, MOD_SHIFT},
      {4, MOD_ALT},
      {3, MOD_CONTROL | MOD_SHIFT},
      {5, MOD_CONTROL | MOD_ALT},
      {6, MOD_SHIFT | MOD_ALT},
      {7, MOD_CONTROL | MOD_SHIFT | MOD_ALT},
      {8, 0u},
      {-1, MOD_CONTROL | MOD_SHIFT | MOD_ALT},
  };
  for (const auto& [code, flags] : cases) EXPECT_EQ(platform::TranslateModifiers(code), flags) << code;
}

TEST_F(HotkeyServiceTest, RegistrationsGetDistinctIdsAndACombinationOnlyOnce) {
  HWND other = Create();
  platform::HotkeyService secondService;
  std::set<int> ids;
  for (int key = VK_F13; key <= VK_F16; ++key)
    ids.insert(service.Register(window, receiver, kAllModifiers, key));
  ids.insert(secondService.Register(other, receiver, kAllModifiers, VK_F17));
  // Four ids from one service and one from another: a set of five proves that ids do not repeat
  // across services either.
  EXPECT_EQ(ids.size(), 5u);
  EXPECT_EQ(ids.count(0), 0u);

  // The holder cannot take its own combination twice, and a second service on another window is
  // refused too.
  EXPECT_EQ(service.Register(window, receiver, kAllModifiers, VK_F13), 0);
  EXPECT_EQ(secondService.Register(other, receiver, kAllModifiers, VK_F14), 0);
  // The same key with other modifiers is another combination.
  EXPECT_NE(service.Register(window, receiver, 1, VK_F13), 0);
  DestroyWindow(other);
}

TEST_F(HotkeyServiceTest, KeyCodesThatAreNoKeyRegisterNothing) {
  // The whole number has to be checked, not its low byte: cut to a byte, -65 would be 191, a
  // usable key code.
  for (int key : {0, -1, 255, 256, 1000, -65})
    EXPECT_EQ(service.Register(window, receiver, 0, key), 0) << key;
  EXPECT_EQ(service.Register(nullptr, receiver, kAllModifiers, VK_F20), 0);
}

TEST_F(HotkeyServiceTest, UnregisterFreesTheCombination) {
  int id = service.Register(window, receiver, kAllModifiers, VK_F18);
  ASSERT_NE(id, 0);
  HWND other = Create();
  service.Unregister(window, 0);
  service.Unregister(window, id + 1000);
  service.Unregister(other, id);  // not this window's registration
  // Still refused, which proves that none of the three calls above released it.
  EXPECT_EQ(service.Register(window, receiver, kAllModifiers, VK_F18), 0);

  service.Unregister(window, id);
  int again = service.Register(window, receiver, kAllModifiers, VK_F18);
  EXPECT_NE(again, 0);
  // A fresh id keeps a late Unregister with the old one from hitting the new registration.
  EXPECT_NE(again, id);
  service.Unregister(window, id);  // twice: harmless, and the new registration stays
  EXPECT_EQ(service.Register(other, receiver, kAllModifiers, VK_F18), 0);
  DestroyWindow(other);
}

TEST_F(HotkeyServiceTest, PressedHotkeyReachesTheReceiverWithItsId) {
  int first = service.Register(window, receiver, kAllModifiers, VK_F19);
  int second = service.Register(window, receiver, kAllModifiers, VK_F21);
  ASSERT_NE(first, 0);
  ASSERT_NE(second, 0);
  PostMessageW(window, WM_HOTKEY, static_cast<WPARAM>(second), MAKELPARAM(MOD_CONTROL, VK_F21));
  PostMessageW(window, WM_HOTKEY, static_cast<WPARAM>(first), MAKELPARAM(MOD_CONTROL, VK_F19));
  PostMessageW(window, WM_HOTKEY, static_cast<WPARAM>(second + 5000), 0);  // not registered here
  Pump();
  // Exactly two entries, in the order posted, so the unknown id was dropped.
  EXPECT_EQ(gFeedback, (std::vector<WPARAM>{static_cast<WPARAM>(second), static_cast<WPARAM>(first)}));

  gFeedback.clear();
  service.Unregister(window, first);
  // Stands for a press already queued when its hotkey was unregistered; it must not be passed on.
  PostMessageW(window, WM_HOTKEY, static_cast<WPARAM>(first), 0);
  Pump();
  EXPECT_TRUE(gFeedback.empty());
}

TEST_F(HotkeyServiceTest, DestroyedWindowReleasesItsHotkeys) {
  int id = service.Register(window, receiver, kAllModifiers, VK_F22);
  ASSERT_NE(id, 0);
  // Destroyed without Unregister, so the combination must become free by the window's end alone.
  DestroyWindow(window);
  HWND other = Create();
  EXPECT_NE(service.Register(other, receiver, kAllModifiers, VK_F22), 0);
  service.Unregister(window, id);  // a stale handle: nothing to do
  DestroyWindow(other);
}

}  // namespace
