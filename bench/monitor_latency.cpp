// How soon a press is heard on the main output and on the monitor, and how far apart the two starts are.
//
// Opens the main output and the monitor on the two devices named, then presses as the sound pad does (stop
// and free the last stream, create, play, set the volume), each press cutting off a quiet sound that plays
// on. For each press the engine's first-frame hooks give, per output, the time from the trigger to the
// release of the device buffer holding the first frame, and that plus the audio queued ahead of it (when the
// first frame leaves the buffer); the difference of the latter between the outputs is what a listener hears
// as the monitor's lag.
//
//   monitor_latency.exe MAIN MONITOR [presses]   MAIN, MONITOR: parts of the devices' names (default 100)
//   monitor_latency.exe MAIN MONITOR N --onset   also prints each trigger's QueryPerformanceCounter value,
//                                                for bench/monitor_onset.py, which finds the onsets in
//                                                recordings of both devices.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "audio/audio_engine.h"
#include "bench/bench_timing.h"
#include "tests/support/tone_wav.h"

namespace {

struct FirstFrame {
  std::atomic<uint32_t> handle{0};
  std::atomic<int64_t> qpc{0};
  std::atomic<double> queuedAheadMs{0};
};

FirstFrame gMain, gMonitor;

void OnFirstFrame(uint32_t handle, int64_t qpc, double queuedAheadMs, void* context) {
  auto* seen = static_cast<FirstFrame*>(context);
  seen->qpc.store(qpc);
  seen->queuedAheadMs.store(queuedAheadMs);
  seen->handle.store(handle);
}

int64_t Now() {
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return t.QuadPart;
}

double Ms(int64_t ticks) {
  LARGE_INTEGER f;
  QueryPerformanceFrequency(&f);
  return 1000.0 * static_cast<double>(ticks) / static_cast<double>(f.QuadPart);
}

void WriteBytes(const std::wstring& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

using bench::Percentile;

void Print(const char* what, const std::vector<double>& v) {
  std::printf("%-34s n=%3zu  median %6.2f ms  p90 %6.2f ms  min %6.2f ms  max %6.2f ms\n", what, v.size(),
              Percentile(v, 50), Percentile(v, 90), Percentile(v, 0), Percentile(v, 100));
}

// The device number and endpoint id of the first device whose name holds `part`; 0 when none does.
int FindDevice(const std::wstring& part, std::wstring* id) {
  for (int device = 1; device <= 128; ++device) {
    std::wstring name;
    if (!audio::GetDeviceInfo(device, &name, id)) break;
    if (name.find(part) != std::wstring::npos) return device;
  }
  return 0;
}

bool WaitFor(FirstFrame& seen, uint32_t handle, DWORD ms) {
  for (DWORD waited = 0; waited < ms; waited += 1) {
    if (seen.handle.load() == handle) return true;
    Sleep(1);
  }
  return false;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: monitor_latency.exe MAIN MONITOR [presses] [--onset]\n");
    return 2;
  }
  const int count = argc > 3 ? std::max(1, _wtoi(argv[3])) : 100;
  const bool onset = argc > 4 && std::wstring(argv[4]) == L"--onset";
  std::wstring mainId, monitorId;
  const int mainDevice = FindDevice(argv[1], &mainId);
  const int monitorDevice = FindDevice(argv[2], &monitorId);
  if (mainDevice == 0 || monitorDevice == 0) {
    std::fprintf(stderr, "device not found\n");
    return 1;
  }
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  if (onset)
    std::printf("qpf %lld\nnow %lld\n", static_cast<long long>(frequency.QuadPart),
                static_cast<long long>(Now()));
  if (!audio::Init(mainDevice, 44100, nullptr)) return 1;
  audio::SetMonitor(monitorId);
  for (int i = 0; i < 500 && !audio::MonitorPlaying(); ++i) Sleep(10);
  if (!audio::MonitorPlaying()) {
    std::fprintf(stderr, "the monitor did not open\n");
    return 1;
  }
  audio::SetFirstFrameHook(&OnFirstFrame, &gMain);
  audio::SetMonitorFirstFrameHook(&OnFirstFrame, &gMonitor);

  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring tone = std::wstring(temp) + L"monitor_onset.wav",
                     quiet = std::wstring(temp) + L"monitor_quiet.wav";
  WriteBytes(tone, test_support::ToneWav(44100, 2, 1000, 0.15, 12000));
  WriteBytes(quiet, test_support::ToneWav(44100, 2, 440, 2.0, 600));
  audio::StreamFree(audio::StreamCreateFile(tone));
  audio::StreamFree(audio::StreamCreateFile(quiet));
  Sleep(500);

  std::vector<double> mainFirst, monitorFirst, mainOut, monitorOut, lag;
  int missed = 0;
  uint32_t current = 0;
  for (int i = 0; i < count; ++i) {
    audio::ChannelStop(current);
    audio::StreamFree(current);
    current = audio::StreamCreateFile(quiet);
    audio::ChannelPlay(current, true);
    audio::ChannelSetAttribute(current, audio::kAttribVolume, 1.0f);
    Sleep(200 + 37 * (i % 7));
    audio::ChannelStop(current);
    audio::StreamFree(current);
    const int64_t trigger = Now();
    current = audio::StreamCreateFile(tone);
    audio::ChannelPlay(current, true);
    audio::ChannelSetAttribute(current, audio::kAttribVolume, 1.0f);
    if (onset) std::printf("press %lld\n", static_cast<long long>(trigger));
    if (!WaitFor(gMain, current, 1000) || !WaitFor(gMonitor, current, 1000)) {
      ++missed;
      continue;
    }
    const double mainMs = Ms(gMain.qpc.load() - trigger), monitorMs = Ms(gMonitor.qpc.load() - trigger);
    mainFirst.push_back(mainMs);
    monitorFirst.push_back(monitorMs);
    mainOut.push_back(mainMs + gMain.queuedAheadMs.load());
    monitorOut.push_back(monitorMs + gMonitor.queuedAheadMs.load());
    lag.push_back(monitorOut.back() - mainOut.back());
    Sleep(250);
  }
  audio::StreamFree(current);
  const audio::OutputStats mainStats = audio::GetOutputStats(), monitorStats = audio::GetMonitorStats();
  audio::Free();
  DeleteFileW(tone.c_str());
  DeleteFileW(quiet.c_str());
  std::printf("main    %u Hz, period %u, target %u frames; monitor %u Hz, period %u, target %u frames\n",
              mainStats.rate, mainStats.periodFrames, mainStats.targetFrames, monitorStats.rate,
              monitorStats.periodFrames, monitorStats.targetFrames);
  Print("trigger -> first frame, main", mainFirst);
  Print("trigger -> first frame, monitor", monitorFirst);
  Print("trigger -> out of buffer, main", mainOut);
  Print("trigger -> out of buffer, monitor", monitorOut);
  Print("monitor - main, out of buffer", lag);
  if (missed > 0) std::printf("presses without a first frame on both: %d\n", missed);
  std::fflush(stdout);
  return 0;
}
