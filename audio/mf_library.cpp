/*
 * Looks up the Media Foundation functions by name at run time and hands them out as one table,
 * complete or not at all.
 */
#include "audio/mf_library.h"

#include <mutex>

#include "platform/system_library.h"

namespace audio {
namespace {

// `Fn` is deduced from the field, so nothing checks the field's signature against the export.
template <typename Fn>
bool Resolve(HMODULE module, const char* name, Fn* fn) {
  *fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  return *fn != nullptr;
}

}  // namespace

const MfLibrary* MediaFoundationLibrary() {
  static std::once_flag once;
  static MfLibrary library;
  static bool available = false;
  // Concurrent first callers wait here until the table is filled; a failure is remembered too,
  // never retried.
  std::call_once(once, [] {
    // From the system folder only, never from the program's folder or the current one.
    HMODULE plat = platform::LoadSystemLibrary(L"mfplat.dll");
    HMODULE readwrite = plat != nullptr ? platform::LoadSystemLibrary(L"mfreadwrite.dll") : nullptr;
    // A null `readwrite` also covers a null `plat`, so no lookup gets a null module.
    available =
        readwrite != nullptr && Resolve(plat, "MFStartup", &library.startup) &&
        Resolve(plat, "MFCreateFile", &library.createFile) &&
        Resolve(plat, "MFCreateSourceResolver", &library.createSourceResolver) &&
        Resolve(plat, "MFCreateMediaType", &library.createMediaType) &&
        Resolve(readwrite, "MFCreateSourceReaderFromMediaSource", &library.createSourceReaderFromMediaSource);
  });
  return available ? &library : nullptr;
}

}  // namespace audio
