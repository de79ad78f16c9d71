#pragma once
// Start-up timing, reported once through OutputDebugString (seen by a debugger, or by Wine with
// WINEDEBUG=+debugstr), so that the benchmark can read how long the splash and the creation handler take.
namespace base {

void MarkProcessStart();
void MarkMainWindowLoad();
// Ends one step of the main window's creation handler: the time since the previous step ended (or since the
// window began to load) is kept under `step`, a short name without blanks, and reported with the handler's
// end. Only the GUI thread calls it.
void MarkStartupStep(const wchar_t* step);
void ReportCreationHandlerEnd();
// Any other moment worth a figure ("songs loaded", ...): reported at once with the time since process start.
void ReportMoment(const wchar_t* what);
// The work left for after the main window's first paint: each step is reported at once, as "later.NAME_ms",
// with the time since the previous one (the first since the paint was done).
void BeginLaterSteps();
void MarkLaterStep(const wchar_t* step);

}  // namespace base
