#pragma once
// The window properties through which skin state travels on windows and controls. Values are handle-sized
// integers (the same code runs as a 32-bit and a 64-bit program); a missing property reads as 0.
#include <windows.h>

namespace skin::prop {

inline constexpr wchar_t kPreviousProc[] = L"Hw_hProc";  // the window procedure the engine replaced
inline constexpr wchar_t kWindowNumber[] = L"Hw_FuID";   // on controls: the owning window's number
inline constexpr wchar_t kIndex[] = L"Hw_lbID";          // registry index; on a top-level window its number
inline constexpr wchar_t kGridProc[] = L"Kj_hProc";
inline constexpr wchar_t kGridWindow[] = L"Kj_FuID";
inline constexpr wchar_t kGridIndex[] = L"Kj_lbID";
inline constexpr wchar_t kTextColour[] = L"Kj_Ztys";
inline constexpr wchar_t kBackgroundBrush[] = L"Kj_dxjb";
inline constexpr wchar_t kBackgroundBitmap[] = L"Kj_wtjb";
inline constexpr wchar_t kFirstSelected[] = L"Ck_Ycjdx";  // what memDC held before the engine's bitmap
inline constexpr wchar_t kOffscreenBitmap[] = L"Ck_wtjbdx";
inline constexpr wchar_t kProvidesBackground[] = L"Wxk_Zpf";
inline constexpr wchar_t kProviderDc[] = L"Wxk_Cj";
inline constexpr wchar_t kProviderAbove[] = L"Mb_zpf";

// The engine's properties are read at every paint of every control, and under Wine each GetPropW is a call
// to the server. So every value set or removed here is also kept in the process, and reads are answered from
// there: the window still carries the property for whoever else reads it. Set, change and remove these
// properties only through these functions. A window's kept values go with its destruction (Forget, from the
// engine's procedures; a window gone otherwise is noticed when read) and may be read from any thread. A name
// is kept by its address: pass the constants above (or another string that outlives its use).
void Set(HWND window, const wchar_t* name, INT_PTR value);
INT_PTR Get(HWND window, const wchar_t* name);
// Removes the property; returns what it held.
INT_PTR Remove(HWND window, const wchar_t* name);
// The window is being destroyed: its kept values go (the properties themselves go with the window).
void Forget(HWND window);
// For tests: values kept now.
size_t KeptCount();

template <typename Handle>
inline void SetHandle(HWND window, const wchar_t* name, Handle handle) {
  Set(window, name, reinterpret_cast<INT_PTR>(handle));
}
template <typename Handle>
inline Handle GetHandle(HWND window, const wchar_t* name) {
  return reinterpret_cast<Handle>(Get(window, name));
}

}  // namespace skin::prop
