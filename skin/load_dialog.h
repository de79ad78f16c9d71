#pragma once
// The "CometLoadDialog" window class: a window that shows an animated picture played by a worker thread
// and can be dragged by its client area. The program registers the class at start and keeps the identifier
// of the time frame dimension of multi-frame pictures.
#include <windows.h>

namespace skin {

inline constexpr wchar_t kLoadDialogClass[] = L"CometLoadDialog";

// Registers the class and parses TimeDimensionId; run once at start, before the first window.
bool RegisterLoadDialogClass();

// The frame dimension "time" of animated pictures, {6AEDBD6D-3FB5-418A-83A6-7F45229DC872}.
const GUID& TimeDimensionId();

}  // namespace skin
