// 澜汐音效台: start-up of the process. The global objects and GDI+ come first; then the splash window plays
// the opening animation and loads the main window; the message loop runs until the last window is gone.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include "app/soundpad/splash_window.h"
#include "app/soundpad/startup_timing.h"
#include "platform/form.h"
#include "skin/skin_object.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  soundpad::MarkProcessStart();
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_TAB_CLASSES};
  InitCommonControlsEx(&controls);

  int exitCode = 0;
  {
    // Made before any window, destroyed (GDI+ last) when the last window is gone.
    skin::GlobalObjects globals;
    globals.StartUp();

    if (soundpad::LoadSplashWindow()) exitCode = form::RunMessageLoop();
  }
  CoUninitialize();
  return exitCode;
}
