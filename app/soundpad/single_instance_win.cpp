#include "app/soundpad/single_instance_win.h"

#include <windows.h>

#include "app/base/program_folder.h"
#include "app/soundpad/single_instance.h"
#include "app/soundpad/texts.h"

namespace soundpad {

bool GoOnAsOnlyCopy() {
  // Creating the object and learning that it was there already is one step of the kernel, so of two copies
  // started at the same moment exactly one is first. The handle is never closed: the process's end does it.
  HANDLE mutex = CreateMutexW(nullptr, FALSE, SingleInstanceName(base::ProgramFileName()).c_str());
  const DWORD error = GetLastError();
  // Access denied: the object is there, made by a copy running with other rights.
  const bool another = (mutex && error == ERROR_ALREADY_EXISTS) || (!mutex && error == ERROR_ACCESS_DENIED);
  if (!another) return true;
  if (mutex) CloseHandle(mutex);
  MessageBoxW(nullptr, text::kAlreadyRunning, text::kAlreadyRunningCaption, MB_OK);
  return false;
}

}  // namespace soundpad
