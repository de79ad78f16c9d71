#include "platform/system_calls.h"

#include <avrt.h>

#include "platform/system_library.h"

namespace platform::sys {
namespace {

// The system's own declaration of each call gives its pointer type; looked up once, on first use (the
// lookup of a function-local static is safe from any thread).
#define LANXI_SYSTEM_CALL(library, call) \
  static const auto fn = SystemFunction<decltype(&::call)>(library, #call)

constexpr wchar_t kAvrt[] = L"avrt.dll";
constexpr wchar_t kWinmm[] = L"winmm.dll";
constexpr wchar_t kMsimg32[] = L"msimg32.dll";
constexpr wchar_t kMsacm32[] = L"msacm32.dll";

}  // namespace

HANDLE AvSetMmThreadCharacteristicsW(LPCWSTR task, LPDWORD taskIndex) {
  LANXI_SYSTEM_CALL(kAvrt, AvSetMmThreadCharacteristicsW);
  return fn ? fn(task, taskIndex) : nullptr;
}

BOOL AvRevertMmThreadCharacteristics(HANDLE task) {
  LANXI_SYSTEM_CALL(kAvrt, AvRevertMmThreadCharacteristics);
  return fn ? fn(task) : FALSE;
}

MMRESULT timeBeginPeriod(UINT periodMs) {
  LANXI_SYSTEM_CALL(kWinmm, timeBeginPeriod);
  return fn ? fn(periodMs) : TIMERR_NOCANDO;
}

MMRESULT timeEndPeriod(UINT periodMs) {
  LANXI_SYSTEM_CALL(kWinmm, timeEndPeriod);
  return fn ? fn(periodMs) : TIMERR_NOCANDO;
}

BOOL TransparentBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                    int sourceWidth, int sourceHeight, UINT key) {
  LANXI_SYSTEM_CALL(kMsimg32, TransparentBlt);
  return fn ? fn(target, x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight, key)
            : FALSE;
}

MMRESULT acmStreamOpen(LPHACMSTREAM stream, HACMDRIVER driver, LPWAVEFORMATEX source, LPWAVEFORMATEX target,
                       LPWAVEFILTER filter, DWORD_PTR callback, DWORD_PTR instance, DWORD flags) {
  LANXI_SYSTEM_CALL(kMsacm32, acmStreamOpen);
  return fn ? fn(stream, driver, source, target, filter, callback, instance, flags) : MMSYSERR_ERROR;
}

MMRESULT acmStreamClose(HACMSTREAM stream, DWORD flags) {
  LANXI_SYSTEM_CALL(kMsacm32, acmStreamClose);
  return fn ? fn(stream, flags) : MMSYSERR_ERROR;
}

MMRESULT acmStreamSize(HACMSTREAM stream, DWORD input, LPDWORD output, DWORD flags) {
  LANXI_SYSTEM_CALL(kMsacm32, acmStreamSize);
  return fn ? fn(stream, input, output, flags) : MMSYSERR_ERROR;
}

MMRESULT acmStreamConvert(HACMSTREAM stream, LPACMSTREAMHEADER header, DWORD flags) {
  LANXI_SYSTEM_CALL(kMsacm32, acmStreamConvert);
  return fn ? fn(stream, header, flags) : MMSYSERR_ERROR;
}

MMRESULT acmStreamPrepareHeader(HACMSTREAM stream, LPACMSTREAMHEADER header, DWORD flags) {
  LANXI_SYSTEM_CALL(kMsacm32, acmStreamPrepareHeader);
  return fn ? fn(stream, header, flags) : MMSYSERR_ERROR;
}

MMRESULT acmStreamUnprepareHeader(HACMSTREAM stream, LPACMSTREAMHEADER header, DWORD flags) {
  LANXI_SYSTEM_CALL(kMsacm32, acmStreamUnprepareHeader);
  return fn ? fn(stream, header, flags) : MMSYSERR_ERROR;
}

#undef LANXI_SYSTEM_CALL

}  // namespace platform::sys
