#pragma once
// Messages that a program running elevated still receives from programs at a lower level (Explorer above
// all). Windows drops such messages unless the receiving window lets them through: dropped files, and the
// "TaskbarCreated" broadcast after which a tray icon is installed again.
#include <windows.h>

#include <initializer_list>

namespace platform {

// Lets `messages` through to `window` from any level. Where the system has no such filter (nothing runs
// elevated there) the messages arrive anyway and this does nothing.
void LetMessagesThrough(HWND window, std::initializer_list<UINT> messages);

namespace testing {
// The system's per-window filter call, replaced for a test (null restores the system's).
using MessageFilterFn = BOOL(WINAPI*)(HWND window, UINT message, DWORD action, void* status);
void ReplaceMessageFilter(MessageFilterFn filter);
}  // namespace testing

}  // namespace platform
