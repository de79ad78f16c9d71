// 澜汐音效台: start-up of the process. The splash window plays the opening animation and then loads the
// main window; the message loop runs until the last window is gone.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include <algorithm>
namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus
#include <gdiplus.h>

#include "app/soundpad/splash_window.h"
#include "app/soundpad/startup_timing.h"
#include "platform/form.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  soundpad::MarkProcessStart();
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_TAB_CLASSES};
  InitCommonControlsEx(&controls);
  Gdiplus::GdiplusStartupInput gdiplusInput;
  ULONG_PTR gdiplusToken = 0;
  Gdiplus::GdiplusStartup(&gdiplusToken, &gdiplusInput, nullptr);

  int exitCode = 0;
  if (soundpad::LoadSplashWindow()) exitCode = form::RunMessageLoop();

  Gdiplus::GdiplusShutdown(gdiplusToken);
  CoUninitialize();
  return exitCode;
}
