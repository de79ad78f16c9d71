#pragma once
// Threads beside the GUI thread for the work of a press (reading the slot's path, opening and decoding the
// start of its file), which a stalled network share or a hung codec can make last without end: a job that
// never ends keeps its thread, and the next job gets another one. Idle threads wait for the next job, so an
// ordinary press costs the GUI thread no thread start.
#include <functional>

namespace soundpad {

// At most this many threads run press jobs; past that, a job waits for one of them to be free.
inline constexpr int kMostPressWorkers = 8;

// Hands `job` to an idle worker thread, starting one when none is idle. Returns at once.
void RunBesideGui(std::function<void()> job);

// For tests and measurements: the worker threads started so far, and how many of them run a job now.
int PressWorkerCount();
int BusyPressWorkers();

}  // namespace soundpad
