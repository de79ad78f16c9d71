/*
 * Measures start-up with the performance counter and writes the figures as "lanxi-timing:" debug
 * lines. The marks for process start and window load are base points, so they must be set before
 * the reports that subtract them. Steps of the creation handler are collected in gSteps and sent
 * at its end, while later steps go out at once. Both kinds measure from the shared gLastStep and
 * then move it on.
 */
#include "app/base/startup_timing.h"

#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <string>
#include <vector>

namespace base {
namespace {

LARGE_INTEGER gProcessStart{}, gMainWindowLoad{}, gLastStep{};
std::vector<std::wstring> gSteps;  // "step.NAME_ms=VALUE" for each step so far, in order

double MillisecondsBetween(LARGE_INTEGER from, LARGE_INTEGER to) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  // Ticks over ticks per second, times 1000: at a frequency of 10,000,000, a difference of 25,000
  // gives 2.5 ms.
  return static_cast<double>(to.QuadPart - from.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

LARGE_INTEGER Now() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now;
}

}  // namespace

void MarkProcessStart() { gProcessStart = Now(); }

// One reading serves both, so the first step is counted from the very moment the handler's total
// starts.
void MarkMainWindowLoad() { gMainWindowLoad = gLastStep = Now(); }

void MarkStartupStep(const wchar_t* step) {
  LARGE_INTEGER now = Now();
  wchar_t item[96];
  swprintf(item, 96, L"lanxi-timing: step.%ls_ms=%.1f\n", step, MillisecondsBetween(gLastStep, now));
  gSteps.emplace_back(item);
  gLastStep = now;
}

void ReportCreationHandlerEnd() {
  LARGE_INTEGER end = Now();
  PROCESS_MEMORY_COUNTERS memory{sizeof(memory)};
  GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof(memory));
  wchar_t line[256];
  swprintf(line, 256, L"lanxi-timing: splash_ms=%.1f handler_ms=%.1f working_set_kb=%lu\n",
           MillisecondsBetween(gProcessStart, gMainWindowLoad), MillisecondsBetween(gMainWindowLoad, end),
           static_cast<unsigned long>(memory.WorkingSetSize / 1024));
  // The steps first (a line each: the debugger's channel cuts long lines), so that a reader waiting for
  // handler_ms has them too.
  for (const std::wstring& step : gSteps) OutputDebugStringW(step.c_str());
  OutputDebugStringW(line);
}

void ReportMoment(const wchar_t* what) {
  wchar_t line[256];
  swprintf(line, 256, L"lanxi-timing: %ls_ms=%.1f\n", what, MillisecondsBetween(gProcessStart, Now()));
  OutputDebugStringW(line);
}

void BeginLaterSteps() { gLastStep = Now(); }

void MarkLaterStep(const wchar_t* step) {
  LARGE_INTEGER now = Now();
  wchar_t line[128];
  swprintf(line, 128, L"lanxi-timing: later.%ls_ms=%.1f\n", step, MillisecondsBetween(gLastStep, now));
  OutputDebugStringW(line);
  gLastStep = now;
}

}  // namespace base
