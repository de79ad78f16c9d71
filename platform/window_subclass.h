#pragma once
// Subclassing with the chain of procedures kept in the process. It behaves as the common controls'
// SetWindowSubclass, DefSubclassProc and RemoveWindowSubclass do (the procedure installed last runs first,
// each passes the message on to the one installed before it, the window's own procedure comes last), but
// the common controls keep each window's chain in a window property that every message reads again, twice
// or more, and under Wine each read is a call to the server: a button inside a subclassed tab control paid
// for six of them at every paint. Here the chain is looked up in a table of the process.
//
// A window is subclassed on the thread that owns it, as with the common controls. Its chain goes with
// WM_NCDESTROY, after every procedure of the chain has seen that message.
#include <windows.h>

#include <cstddef>

namespace platform {

using SubclassProcedure = LRESULT(CALLBACK*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                             UINT_PTR id, DWORD_PTR refData);

// Adds `procedure` with `id` on top of the window's chain; the same procedure and id again only replace
// the reference data. False for a window that is not there.
bool SetSubclass(HWND window, SubclassProcedure procedure, UINT_PTR id, DWORD_PTR refData);
// Takes `procedure` with `id` out of the chain (a message it is handling now still finishes there). Once
// the chain is empty the window's own procedure is put back, unless someone has subclassed the window on
// top of the chain since. False when the procedure was not in the chain.
bool RemoveSubclass(HWND window, SubclassProcedure procedure, UINT_PTR id);
// The reference data `procedure` with `id` holds in the window's chain: how the program finds the object it
// keeps for a window it subclassed. False when they are not in its chain (never put there, taken out, or
// the window gone); *refData is then left alone.
bool FindSubclass(HWND window, SubclassProcedure procedure, UINT_PTR id, DWORD_PTR* refData);
// Inside a procedure of the chain: passes the message on to the procedure below it, or to the window's own.
LRESULT DefSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

namespace testing {
// Windows whose chain is kept now.
std::size_t SubclassedWindowCount();
}  // namespace testing

}  // namespace platform
