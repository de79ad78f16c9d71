// The engine's window properties, kept in the process: every read answers as the window's own property would.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skin/controls/properties.h"

namespace {

namespace prop = skin::prop;

HWND MakeWindow() {
  return CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

INT_PTR OnWindow(HWND window, const wchar_t* name) {
  return reinterpret_cast<INT_PTR>(GetPropW(window, name));
}

TEST(SkinProperties, ReadsAnswerAsTheWindowsOwnPropertyThroughSetChangeAndRemove) {
  HWND window = MakeWindow();
  ASSERT_NE(window, nullptr);
  // Read before it is set: none, and the read that was kept does not hide the value set later.
  EXPECT_EQ(prop::Get(window, prop::kTextColour), 0);
  prop::Set(window, prop::kTextColour, 0x0000FF);
  EXPECT_EQ(prop::Get(window, prop::kTextColour), 0x0000FF);
  EXPECT_EQ(OnWindow(window, prop::kTextColour), 0x0000FF) << "the window carries the property for others";
  prop::Set(window, prop::kTextColour, 0x00FF00);
  EXPECT_EQ(prop::Get(window, prop::kTextColour), 0x00FF00);
  // Names are told apart by their text, windows by their handle.
  HWND other = MakeWindow();
  prop::Set(window, prop::kIndex, 7);
  EXPECT_EQ(prop::Get(window, prop::kTextColour), 0x00FF00);
  EXPECT_EQ(prop::Get(window, L"Hw_lbID"), 7);
  EXPECT_EQ(prop::Get(other, prop::kIndex), 0);
  EXPECT_EQ(prop::Remove(window, prop::kTextColour), 0x00FF00);
  EXPECT_EQ(prop::Get(window, prop::kTextColour), 0);
  EXPECT_EQ(OnWindow(window, prop::kTextColour), 0);
  EXPECT_EQ(prop::Remove(window, prop::kTextColour), 0);
  // The value it held before, set again, is on the window again.
  prop::Set(window, prop::kTextColour, 0x00FF00);
  prop::Set(window, prop::kTextColour, 0x00FF00);
  EXPECT_EQ(OnWindow(window, prop::kTextColour), 0x00FF00);
  // A property the window had before anything was kept of it is read from the window.
  SetPropW(other, prop::kProviderAbove, reinterpret_cast<HANDLE>(window));
  EXPECT_EQ(prop::GetHandle<HWND>(other, prop::kProviderAbove), window);
  DestroyWindow(other);
  DestroyWindow(window);
}

TEST(SkinProperties, AWindowGoneTakesItsValuesWithIt) {
  const size_t before = prop::KeptCount();
  HWND window = MakeWindow();
  prop::Set(window, prop::kTextColour, 0x123456);
  prop::Set(window, prop::kIndex, 3);
  DestroyWindow(window);
  // Destroyed without a Forget (no procedure of the engine saw it go): a read gives nothing and drops it.
  EXPECT_EQ(prop::Get(window, prop::kTextColour), 0);
  EXPECT_EQ(prop::KeptCount(), before);

  HWND forgotten = MakeWindow();
  prop::Set(forgotten, prop::kTextColour, 1);
  prop::Forget(forgotten);
  EXPECT_EQ(prop::KeptCount(), before);
  DestroyWindow(forgotten);
}

TEST(SkinProperties, ManyWindowsComeAndGoWithoutTheKeptValuesGrowing) {
  // Windows that go without a Forget and are never read again: their values are dropped once many are kept.
  static std::vector<std::wstring> names;
  for (int i = static_cast<int>(names.size()); i < 100; ++i)
    names.push_back(L"LanxiTest" + std::to_wstring(i));
  const size_t before = prop::KeptCount();
  for (int i = 0; i < 50; ++i) {
    HWND window = MakeWindow();
    for (const std::wstring& name : names) prop::Set(window, name.c_str(), i);
    DestroyWindow(window);
  }
  HWND live = MakeWindow();
  prop::Set(live, prop::kTextColour, 1);
  EXPECT_LE(prop::KeptCount(), before + 1000) << "values of windows long gone are still kept";
  EXPECT_EQ(prop::Get(live, prop::kTextColour), 1);
  DestroyWindow(live);
}

}  // namespace
