// 澜汐音效台: start-up of the process. A second copy is refused first; then come the global objects and
// GDI+; then the splash window plays the opening animation and loads the main window; the message loop runs
// until the last window is gone.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include "app/base/startup_timing.h"
#include "app/main_window/splash_window.h"
#include "app/soundpad/single_instance_win.h"
#include "platform/form.h"
#include "platform/system_library.h"
#include "skin/skin_object.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  // Before anything can load a library by name: from here on only the system folder is searched, never the
  // program folder, where shared sound packs and skins are unzipped.
  platform::KeepLibrarySearchInSystemFolder();
  base::MarkProcessStart();
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_TAB_CLASSES};
  InitCommonControlsEx(&controls);
  // Decided before anything is shown: two starts close together (the start-with-Windows entry and a
  // double-click at log-on) leave exactly one copy running, the first.
  if (!soundpad::GoOnAsOnlyCopy()) {
    CoUninitialize();
    return 0;
  }

  int exitCode = 0;
  {
    // Made before any window, destroyed (GDI+ last) when the last window is gone.
    skin::GlobalObjects globals;
    globals.StartUp();

    if (main_window::LoadSplashWindow()) exitCode = form::RunMessageLoop();
  }
  CoUninitialize();
  return exitCode;
}
