#pragma once
// The calls the program makes into system libraries that are not among Windows' known libraries (avrt,
// winmm, msimg32, msacm32): each one is looked up in the library loaded from the system folder at its first
// use (see system_library.h), never imported, so that a library of the same name in the program folder is
// never loaded. Each takes the arguments of the Windows call of the same name and, when the system lacks the
// library or the call, returns that call's failure.
#include <windows.h>
#include <mmsystem.h>
#include <mmreg.h>
#include <msacm.h>

namespace platform::sys {

// avrt.dll: the multimedia class scheduler. Failure: null / FALSE.
HANDLE AvSetMmThreadCharacteristicsW(LPCWSTR task, LPDWORD taskIndex);
BOOL AvRevertMmThreadCharacteristics(HANDLE task);

// winmm.dll: the system timer's resolution. Failure: TIMERR_NOCANDO.
MMRESULT timeBeginPeriod(UINT periodMs);
MMRESULT timeEndPeriod(UINT periodMs);

// msimg32.dll: a colour-keyed copy between device contexts. Failure: FALSE.
BOOL TransparentBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                    int sourceWidth, int sourceHeight, UINT key);

// msacm32.dll: codec streams of the audio compression manager. Failure: MMSYSERR_ERROR.
MMRESULT acmStreamOpen(LPHACMSTREAM stream, HACMDRIVER driver, LPWAVEFORMATEX source, LPWAVEFORMATEX target,
                       LPWAVEFILTER filter, DWORD_PTR callback, DWORD_PTR instance, DWORD flags);
MMRESULT acmStreamClose(HACMSTREAM stream, DWORD flags);
MMRESULT acmStreamSize(HACMSTREAM stream, DWORD input, LPDWORD output, DWORD flags);
MMRESULT acmStreamConvert(HACMSTREAM stream, LPACMSTREAMHEADER header, DWORD flags);
MMRESULT acmStreamPrepareHeader(HACMSTREAM stream, LPACMSTREAMHEADER header, DWORD flags);
MMRESULT acmStreamUnprepareHeader(HACMSTREAM stream, LPACMSTREAMHEADER header, DWORD flags);

}  // namespace platform::sys
