/*
 * Takes performance counter readings during start-up and writes the time between them to the debug
 * output. MarkProcessStart must come before either report, and MarkMainWindowLoad before
 * ReportCreationHandlerEnd, since a mark not yet taken counts as zero.
 */
#include "app/soundpad/startup_timing.h"

#include <windows.h>
#include <psapi.h>

#include <cstdio>

namespace soundpad {
namespace {

LARGE_INTEGER gProcessStart{}, gMainWindowLoad{};

double MillisecondsBetween(LARGE_INTEGER from, LARGE_INTEGER to) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  // Counter ticks over ticks per second: 25,000 ticks at 10,000,000 a second make 2.5 ms.
  return static_cast<double>(to.QuadPart - from.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

LARGE_INTEGER Now() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now;
}

}  // namespace

void MarkProcessStart() { gProcessStart = Now(); }

void MarkMainWindowLoad() { gMainWindowLoad = Now(); }

void ReportCreationHandlerEnd() {
  // Read first, so that the memory query and the formatting are not counted in handler_ms.
  LARGE_INTEGER end = Now();
  PROCESS_MEMORY_COUNTERS memory{sizeof(memory)};
  GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof(memory));
  wchar_t line[256];
  swprintf(line, 256, L"lanxi-timing: splash_ms=%.1f handler_ms=%.1f working_set_kb=%lu\n",
           MillisecondsBetween(gProcessStart, gMainWindowLoad), MillisecondsBetween(gMainWindowLoad, end),
           static_cast<unsigned long>(memory.WorkingSetSize / 1024));
  OutputDebugStringW(line);
}

void ReportMoment(const wchar_t* what) {
  wchar_t line[256];
  // `what` becomes the label as it stands, with "_ms" added.
  swprintf(line, 256, L"lanxi-timing: %ls_ms=%.1f\n", what, MillisecondsBetween(gProcessStart, Now()));
  OutputDebugStringW(line);
}

}  // namespace soundpad
