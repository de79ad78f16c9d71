#pragma once
// Media Foundation, loaded when first needed rather than imported: Windows editions without it (the N and KN
// editions without the Media Feature Pack, Server without the desktop experience) must still start the
// program, and play what its own readers decode.
#include <windows.h>
#include <mfapi.h>
#include <mfidl.h>
#include <mfreadwrite.h>

namespace audio {

struct MfLibrary {
  HRESULT(WINAPI* startup)(ULONG version, DWORD flags);
  HRESULT(WINAPI* createFile)(MF_FILE_ACCESSMODE, MF_FILE_OPENMODE, MF_FILE_FLAGS, LPCWSTR, IMFByteStream**);
  HRESULT(WINAPI* createSourceResolver)(IMFSourceResolver**);
  HRESULT(WINAPI* createMediaType)(IMFMediaType**);
  HRESULT(WINAPI* createSourceReaderFromMediaSource)(IMFMediaSource*, IMFAttributes*, IMFSourceReader**);
};

// The system's Media Foundation (mfplat.dll and mfreadwrite.dll from the system folder, loaded once and kept
// for the life of the process), or null when the system has none.
const MfLibrary* MediaFoundationLibrary();

}  // namespace audio
