#pragma once
// Libraries of the system that the program loads itself, from the system folder only.
//
// For a library an executable imports, Windows looks in the executable's own folder before the system
// folder, unless the library is one of the system's "known" ones (kernel32, user32, gdi32, shell32, ...). The
// program folder is where hosts unzip shared sound packs and skins, so an "avrt.dll" lying there would run
// inside the program at every start. The program therefore imports only known libraries, and the two that
// its manifest binds to the system's side-by-side copies (the common controls and GDI+); every other system
// library is loaded through here, by the functions of system_calls.h.
#include <windows.h>

namespace platform {

// Takes the program folder and the current folder out of the search for every library loaded by name from
// now on, the system's own later loads included (codec drivers, a library's own imports): only the system
// folder is searched. Called first thing in the process. A Windows 7 without the update that brought the
// search flags (KB2533623) can only have the current folder taken out; there the libraries this program
// loads itself are still found by their full path in the system folder.
void KeepLibrarySearchInSystemFolder();

// The library `name` (a bare file name such as L"winmm.dll") from the system folder, with its own imports
// found there too; null when the system has none. Each call takes a reference that is never given back:
// the libraries loaded here stay for the life of the process.
HMODULE LoadSystemLibrary(const wchar_t* name);

// The function `function` of the system library `library`, as a pointer of type Fn; null when the library
// or the function is missing.
template <typename Fn>
Fn SystemFunction(const wchar_t* library, const char* function) {
  HMODULE module = LoadSystemLibrary(library);
  if (module == nullptr) return nullptr;
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, function)));
}

}  // namespace platform
