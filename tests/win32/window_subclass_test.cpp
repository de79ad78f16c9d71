/*
 * Tests a chain of window procedures on real windows by letting each procedure append a letter to
 * a string whose address travels in lParam, so the returned text spells the order they ran in. The
 * fixture creates a window for each test; Add puts the shared Letter procedure on it, and Probe
 * sends a message and returns the text. Letter passes messages down through DefSubclass until
 * OwnProc closes the text with W. Sending to a window of the same thread is a direct call, so the
 * text is complete when SendMessageW returns.
 */
#include "platform/window_subclass.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr UINT kProbe = WM_APP + 1;     // each procedure appends its letter to the text at lParam
constexpr UINT kNested = WM_APP + 2;    // the top procedure sends kProbe to the window again, then passes on
constexpr UINT kRemoveMe = WM_APP + 3;  // the procedure takes itself out, then passes the message on

// WM_NCDESTROY carries no string to write to, so its letters collect here. Windows destroyed in
// TearDown add theirs too, so a test must clear this before it reads it.
std::wstring gDestroyedSeen;

LRESULT CALLBACK OwnProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == kProbe || msg == kRemoveMe || msg == kNested) {
    *reinterpret_cast<std::wstring*>(lParam) += L'W';
    // DefWindowProcW answers 0 to such messages, so a 7 can only have come from here.
    return 7;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// The procedure's letter travels as its reference data; its id is the letter too.
LRESULT CALLBACK Letter(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR letter) {
  switch (msg) {
    case kProbe:
      *reinterpret_cast<std::wstring*>(lParam) += static_cast<wchar_t>(letter);
      break;
    case kRemoveMe:
      *reinterpret_cast<std::wstring*>(lParam) += static_cast<wchar_t>(letter);
      // One function serves all the letters, so the id tells which entry goes. The call below
      // still passes this message on after the entry is gone.
      platform::RemoveSubclass(hwnd, &Letter, id);
      break;
    case kNested: {
      auto* text = reinterpret_cast<std::wstring*>(lParam);
      *text += static_cast<wchar_t>(letter);
      // Only B sends again, and it sends kProbe rather than kNested, so the nesting stops at one
      // level.
      if (letter == L'B') {
        std::wstring inner;
        SendMessageW(hwnd, kProbe, 0, reinterpret_cast<LPARAM>(&inner));
        *text += L'(' + inner + L')';
      }
      break;
    }
    case WM_NCDESTROY:
      gDestroyedSeen += static_cast<wchar_t>(letter);
      break;
    default:
      break;
  }
  return platform::DefSubclass(hwnd, msg, wParam, lParam);
}

class WindowSubclass : public testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSW cls{};
    cls.lpfnWndProc = &OwnProc;
    cls.hInstance = GetModuleHandleW(nullptr);
    cls.lpszClassName = L"LanxiSubclassTest";
    // From the second test in a process on, the class already exists and this call fails; the
    // window's creation is what gets asserted.
    RegisterClassW(&cls);
    window_ = CreateWindowExW(0, L"LanxiSubclassTest", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override {
    // Some tests destroy the window themselves.
    if (IsWindow(window_)) DestroyWindow(window_);
  }
  std::wstring Probe(UINT msg = kProbe, LRESULT* result = nullptr) {
    std::wstring text;
    const LRESULT r = SendMessageW(window_, msg, 0, reinterpret_cast<LPARAM>(&text));
    if (result) *result = r;
    return text;
  }
  // The letter is both id and data, so different letters make separate entries of the one
  // procedure.
  bool Add(wchar_t letter) { return platform::SetSubclass(window_, &Letter, letter, letter); }
  WNDPROC Current() const { return reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window_, GWLP_WNDPROC)); }

  HWND window_ = nullptr;
};

TEST_F(WindowSubclass, TheLastInstalledRunsFirstAndTheWindowsOwnProcedureLast) {
  ASSERT_TRUE(Add(L'A'));
  ASSERT_TRUE(Add(L'B'));
  LRESULT result = 0;
  EXPECT_EQ(Probe(kProbe, &result), L"BAW");
  EXPECT_EQ(result, 7) << "the window's own answer comes back through the chain";
  // The same procedure and id again: its data changes, it is not installed twice.
  ASSERT_TRUE(platform::SetSubclass(window_, &Letter, L'A', L'Z'));
  // Z stands where A stood: new data does not move an entry to the top.
  EXPECT_EQ(Probe(), L"BZW");
  EXPECT_FALSE(platform::SetSubclass(nullptr, &Letter, 1, 1));
}

TEST_F(WindowSubclass, AMessageSentFromInsideTheChainRunsTheWholeChainAndTheOuterGoesOnBelow) {
  Add(L'A');
  Add(L'B');
  Add(L'C');
  // C and B write, B's inner probe runs from the top as CBAW, then the outer message resumes below
  // B with A and W. The inner run must not disturb the outer one's place.
  EXPECT_EQ(Probe(kNested), L"CB(CBAW)AW");
}

TEST_F(WindowSubclass, AProcedureRemovedWhileItRunsFinishesThatMessageAndTheLastGivesTheWindowBack) {
  // Taken before the first Add, while the window still has its own procedure.
  const WNDPROC own = Current();
  Add(L'A');
  Add(L'B');
  EXPECT_NE(Current(), own);
  EXPECT_EQ(Probe(kRemoveMe), L"BAW") << "both took themselves out, and the message still went down";
  EXPECT_EQ(Probe(), L"W");
  EXPECT_EQ(Current(), own) << "an empty chain gives the window its own procedure back";
  EXPECT_FALSE(platform::RemoveSubclass(window_, &Letter, L'A'));
}

WNDPROC gBelowUpper = nullptr;
LRESULT CALLBACK Upper(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == kProbe) *reinterpret_cast<std::wstring*>(lParam) += L'U';
  return CallWindowProcW(gBelowUpper, hwnd, msg, wParam, lParam);
}

TEST_F(WindowSubclass, ASubclassAboveTheChainKeepsWorkingWhenTheChainEmpties) {
  Add(L'A');
  gBelowUpper =
      reinterpret_cast<WNDPROC>(SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Upper)));
  Add(L'B');  // joins the chain below the procedure above it
  EXPECT_EQ(Probe(), L"UBAW");
  EXPECT_TRUE(platform::RemoveSubclass(window_, &Letter, L'A'));
  EXPECT_TRUE(platform::RemoveSubclass(window_, &Letter, L'B'));
  // Writing the window's own procedure back here would cut Upper out. Upper still calls the
  // pointer it saved, which must go on reaching OwnProc with no entries left.
  EXPECT_EQ(Current(), &Upper) << "the procedure above is left in place";
  EXPECT_EQ(Probe(), L"UW");
}

TEST_F(WindowSubclass, AProceduresReferenceDataIsFoundWhileItIsInTheChain) {
  DWORD_PTR found = 0;
  EXPECT_FALSE(platform::FindSubclass(window_, &Letter, L'A', &found));
  Add(L'A');
  Add(L'B');
  ASSERT_TRUE(platform::FindSubclass(window_, &Letter, L'A', &found));
  EXPECT_EQ(found, static_cast<DWORD_PTR>(L'A'));
  EXPECT_FALSE(platform::FindSubclass(window_, &Letter, L'C', &found));
  // Set again, the same procedure and id hold the new data.
  platform::SetSubclass(window_, &Letter, L'B', 42);
  ASSERT_TRUE(platform::FindSubclass(window_, &Letter, L'B', &found));
  EXPECT_EQ(found, 42u);
  platform::RemoveSubclass(window_, &Letter, L'A');
  EXPECT_FALSE(platform::FindSubclass(window_, &Letter, L'A', &found));
  DestroyWindow(window_);
  // B was never removed by hand; its entry went with the window.
  EXPECT_FALSE(platform::FindSubclass(window_, &Letter, L'B', &found));
}

TEST_F(WindowSubclass, EveryProcedureSeesTheWindowsEndAndTheChainGoesWithIt) {
  // The count may include other windows, so the checks compare against this starting value.
  const size_t before = platform::testing::SubclassedWindowCount();
  Add(L'A');
  Add(L'B');
  EXPECT_EQ(platform::testing::SubclassedWindowCount(), before + 1);
  gDestroyedSeen.clear();
  DestroyWindow(window_);
  EXPECT_EQ(gDestroyedSeen, L"BA");
  EXPECT_EQ(platform::testing::SubclassedWindowCount(), before);
  // Many windows subclassed and destroyed leave nothing behind.
  for (int i = 0; i < 200; ++i) {
    HWND w = CreateWindowExW(0, L"LanxiSubclassTest", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
    platform::SetSubclass(w, &Letter, L'A', L'A');
    DestroyWindow(w);
  }
  EXPECT_EQ(platform::testing::SubclassedWindowCount(), before);
}

}  // namespace
