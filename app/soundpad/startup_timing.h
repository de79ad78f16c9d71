#pragma once
// Start-up timing, reported once through OutputDebugString (seen by a debugger, or by Wine with
// WINEDEBUG=+debugstr), so that the benchmark can read how long the splash and the creation handler take.
namespace soundpad {

void MarkProcessStart();
void MarkMainWindowLoad();
void ReportCreationHandlerEnd();
// Any other moment worth a figure ("songs loaded", ...): reported at once with the time since process start.
void ReportMoment(const wchar_t* what);

}  // namespace soundpad
