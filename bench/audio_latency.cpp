// How fast a pressed button is heard (cached sounds, new and long files, after a working-set trim), how long
// a click keeps the GUI thread, and what sixty loaded sounds and 200 clicks on a lost device cost in memory;
// how long a click keeps the GUI thread while a device open hangs in its driver, and how soon after a lost
// device returns the first click is heard.
//
// Latency: from the trigger (QueryPerformanceCounter just before the stream is created, as a button press
// does) to the release of the device buffer that holds the sound's first frame (the engine's first-frame
// hook). What follows in the system's mixer and the device is the same for every program and not counted.
// Each trigger follows the button's order: stop and free the last stream, create, play, set the volume.
//
//   audio_latency.exe [triggers]     (default 200)
//   audio_latency.exe --onset N      plays a tone N times through the engine with its whole buffer kept
//                                    full (the plain way), N times with the short target, and N times
//                                    through PlaySound, printing each trigger's QueryPerformanceCounter
//                                    value; bench/audio_onset.py finds the onsets in a recording of the
//                                    output and lines them up.
//   audio_latency.exe --soak S [N] [full]
//                                    plays a long sound for S seconds with N threads spinning (default:
//                                    one per core) and a press every second or so, then prints the glitches
//                                    the engine saw and the fill level its margin settled at; "full" keeps
//                                    the whole buffer filled instead, for comparison.
#include <windows.h>
#include <mmsystem.h>
#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/soundpad/loudness_memory.h"
#include "app/soundpad/playback.h"
#include "audio/audio_engine.h"
#include "bench/bench_timing.h"
#include "platform/text_encoding.h"
#include "tests/support/tone_wav.h"

namespace {

std::atomic<uint32_t> gStartedHandle{0};
std::atomic<int64_t> gStartedQpc{0};
std::atomic<double> gQueuedAheadMs{0};

void OnFirstFrame(uint32_t handle, int64_t qpc, double queuedAheadMs, void*) {
  gStartedQpc.store(qpc);
  gQueuedAheadMs.store(queuedAheadMs);
  gStartedHandle.store(handle);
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

std::vector<uint8_t> ToneWav(uint32_t rate, int channels, double hz, double seconds) {
  return test_support::ToneWav(rate, channels, hz, seconds, 12000);
}

void WriteBytes(const std::wstring& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> ReadBytes(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

struct Series {
  std::vector<double> latencyMs;
  std::vector<double> createMs;
  std::vector<double>
      handlerMs;              // the whole click handler: how long the GUI thread is kept from its messages
  std::vector<double> outMs;  // plus the audio queued ahead of the first frame: when it leaves the buffer
  int missed = 0;
};

using bench::Percentile;

// What happens before a press: nothing, or making the file look new to the cache, or trimming the working
// set.
enum class BeforePress { kNothing, kTouchFile, kTrimWorkingSet };

// A later write time: the cache takes the file for another one and decodes it anew, without a new copy.
void TouchFile(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  FILETIME written;
  if (GetFileTime(file, nullptr, nullptr, &written)) {
    ULARGE_INTEGER t;
    t.LowPart = written.dwLowDateTime;
    t.HighPart = written.dwHighDateTime;
    t.QuadPart += 10000000;  // one second later
    written.dwLowDateTime = t.LowPart;
    written.dwHighDateTime = t.HighPart;
    SetFileTime(file, nullptr, nullptr, &written);
  }
  CloseHandle(file);
}

// Whether presses take 音量均衡's path: the stream's gain looked up and set before it plays, as a press
// with the switch on does.
bool gLevelling = false;

// One press of a slot button: what the sound pad does, timed.
Series Trigger(const std::vector<std::wstring>& paths, int count, BeforePress before = BeforePress::kNothing,
               int64_t waitMs = 1000) {
  Series series;
  uint32_t current = 0;
  DWORD seed = 12345;
  for (int i = 0; i < count; ++i) {
    // Presses land at random moments of the device period.
    seed = seed * 1103515245 + 12345;
    Sleep(15 + (seed >> 16) % 30);
    if (before == BeforePress::kTouchFile) TouchFile(paths[static_cast<size_t>(i) % paths.size()]);
    if (before == BeforePress::kTrimWorkingSet)
      SetProcessWorkingSetSize(GetCurrentProcess(), static_cast<SIZE_T>(-1), static_cast<SIZE_T>(-1));
    audio::ChannelStop(current);
    audio::StreamFree(current);
    gStartedHandle.store(0);
    const int64_t trigger = Now();
    current = audio::StreamCreateFile(paths[static_cast<size_t>(i) % paths.size()]);
    const int64_t created = Now();
    if (gLevelling) {
      const float gain = soundpad::PressGain(current);
      if (gain != 1.0f) audio::ChannelSetAttribute(current, audio::kAttribGain, gain);
    }
    audio::ChannelPlay(current, true);
    audio::ChannelSetAttribute(current, audio::kAttribVolume, 0.8f);
    series.handlerMs.push_back(Ms(Now() - trigger));
    if (current == 0) {
      ++series.missed;
      continue;
    }
    LARGE_INTEGER perSecond;
    QueryPerformanceFrequency(&perSecond);
    const int64_t deadline = created + perSecond.QuadPart * waitMs / 1000;  // not started by then: missed
    while (gStartedHandle.load() != current && Now() < deadline) Sleep(0);
    if (gStartedHandle.load() != current) {
      ++series.missed;
      continue;
    }
    series.latencyMs.push_back(Ms(gStartedQpc.load() - trigger));
    series.outMs.push_back(Ms(gStartedQpc.load() - trigger) + gQueuedAheadMs.load());
    series.createMs.push_back(Ms(created - trigger));
  }
  audio::ChannelStop(current);
  audio::StreamFree(current);
  return series;
}

// The same presses as the sound pad makes them now (soundpad::PlayPress): the GUI thread only stops and
// frees the last sound and hands the press to a worker, which opens the file, waits for its first frames
// and starts it.
Series Press(const std::vector<std::wstring>& paths, int count, BeforePress before = BeforePress::kNothing,
             int64_t waitMs = 1000) {
  Series series;
  DWORD seed = 12345;
  LARGE_INTEGER perSecond;
  QueryPerformanceFrequency(&perSecond);
  for (int i = 0; i < count; ++i) {
    seed = seed * 1103515245 + 12345;
    Sleep(15 + (seed >> 16) % 30);
    const std::wstring& path = paths[static_cast<size_t>(i) % paths.size()];
    if (before == BeforePress::kTouchFile) TouchFile(path);
    if (before == BeforePress::kTrimWorkingSet)
      SetProcessWorkingSetSize(GetCurrentProcess(), static_cast<SIZE_T>(-1), static_cast<SIZE_T>(-1));
    gStartedHandle.store(0);
    const int64_t trigger = Now();
    soundpad::PlayPress([path] { return path; });
    const int64_t handed = Now();
    series.handlerMs.push_back(Ms(handed - trigger));
    const int64_t deadline = handed + perSecond.QuadPart * waitMs / 1000;
    while (gStartedHandle.load() == 0 && Now() < deadline) Sleep(0);
    if (gStartedHandle.load() == 0) {
      ++series.missed;
      continue;
    }
    series.latencyMs.push_back(Ms(gStartedQpc.load() - trigger));
    series.outMs.push_back(Ms(gStartedQpc.load() - trigger) + gQueuedAheadMs.load());
    series.createMs.push_back(Ms(handed - trigger));
  }
  soundpad::StopPlayback();
  return series;
}

void Print(const char* what, const Series& s) {
  std::printf("%s: %zu triggers, %d missed\n", what, s.latencyMs.size(), s.missed);
  std::printf("  trigger -> first frame committed   p50 %6.2f ms  p99 %6.2f ms  max %6.2f ms\n",
              Percentile(s.latencyMs, 50), Percentile(s.latencyMs, 99), Percentile(s.latencyMs, 100));
  std::printf("  + audio queued ahead of it         p50 %6.2f ms  p99 %6.2f ms  max %6.2f ms\n",
              Percentile(s.outMs, 50), Percentile(s.outMs, 99), Percentile(s.outMs, 100));
  std::printf("  of which on the GUI thread         p50 %6.2f ms  p99 %6.2f ms  max %6.2f ms\n",
              Percentile(s.createMs, 50), Percentile(s.createMs, 99), Percentile(s.createMs, 100));
  std::printf("  GUI thread blocked by the click    p50 %6.2f ms  p99 %6.2f ms  max %6.2f ms\n",
              Percentile(s.handlerMs, 50), Percentile(s.handlerMs, 99), Percentile(s.handlerMs, 100));
}

// An MP3 of about `seconds` made of copies of a short one (MPEG audio is a plain run of frames).
std::vector<uint8_t> LongMp3(const std::vector<uint8_t>& shortMp3, double shortSeconds, double seconds) {
  std::vector<uint8_t> out;
  for (double t = 0; t < seconds; t += shortSeconds) out.insert(out.end(), shortMp3.begin(), shortMp3.end());
  return out;
}

void PrintStream(const char* when) {
  const audio::OutputStats s = audio::GetOutputStats();
  if (!s.open) {
    std::printf("%s: no output stream\n", when);
    return;
  }
  const auto ms = [&](uint32_t frames) { return 1000.0 * frames / s.rate; };
  std::printf(
      "%s: %s, %u Hz, period %u frames (%.2f ms), buffer %u (%.2f ms), target %u (%.2f ms), "
      "highest target %u (%.2f ms); %llu glitches, %llu late wake-ups in %llu device events, longest "
      "time between two %.1f ms\n",
      when,
      s.plainBuffering   ? "plain buffering (the system's smallest buffer, kept full)"
      : s.smallestPeriod ? "IAudioClient3 at the smallest period"
                         : "IAudioClient, default period",
      s.rate, s.periodFrames, ms(s.periodFrames), s.bufferFrames, ms(s.bufferFrames), s.targetFrames,
      ms(s.targetFrames), s.highestTargetFrames, ms(s.highestTargetFrames),
      static_cast<unsigned long long>(s.glitches), static_cast<unsigned long long>(s.lateWakeups),
      static_cast<unsigned long long>(s.deviceEvents), s.longestWakeGapUs / 1000.0);
}

void PrintMemory(const char* when) {
  PROCESS_MEMORY_COUNTERS_EX counters = {};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                       sizeof counters);
  std::printf("%-30s working set %7.1f MB  committed %7.1f MB\n", when, counters.WorkingSetSize / 1048576.0,
              counters.PagefileUsage / 1048576.0);
}

}  // namespace

// Trigger times for the recording comparison, one line each: "<method> <qpc>".
int RunOnset(const std::wstring& dir, int count) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  std::printf("qpf %lld\nnow %lld\n", static_cast<long long>(frequency.QuadPart),
              static_cast<long long>(Now()));
  const std::wstring tone = dir + L"onset.wav", quiet = dir + L"quiet.wav";
  WriteBytes(tone, ToneWav(44100, 2, 1000, 0.15));
  // Each press cuts off a sound that plays on, as on air: one too quiet to count as an onset itself.
  WriteBytes(quiet, test_support::ToneWav(44100, 2, 440, 2.0, 600));
  uint32_t current = 0;
  for (const bool plain : {true, false}) {
    audio::testing::PlainBuffering(plain);
    if (!audio::Init(audio::kDefaultDevice, 44100, nullptr)) return 1;
    audio::StreamFree(audio::StreamCreateFile(tone));  // decoded once: the button's second press
    audio::StreamFree(audio::StreamCreateFile(quiet));
    Sleep(1000);
    for (int i = 0; i < count; ++i) {
      Sleep(200);
      audio::ChannelStop(current);
      audio::StreamFree(current);
      current = audio::StreamCreateFile(quiet);
      audio::ChannelPlay(current, true);
      audio::ChannelSetAttribute(current, audio::kAttribVolume, 1.0f);
      Sleep(250 + 37 * (i % 7));
      audio::ChannelStop(current);
      audio::StreamFree(current);
      const int64_t trigger = Now();
      current = audio::StreamCreateFile(tone);
      audio::ChannelPlay(current, true);
      audio::ChannelSetAttribute(current, audio::kAttribVolume, 1.0f);
      std::printf("%s %lld\n", plain ? "engine-plain" : "engine", static_cast<long long>(trigger));
    }
    Sleep(500);
    audio::StreamFree(current);
    current = 0;
    audio::Free();
  }
  audio::testing::PlainBuffering(false);
  Sleep(500);
  for (int i = 0; i < count; ++i) {
    Sleep(450 + 37 * (i % 7));
    const int64_t trigger = Now();
    PlaySoundW(tone.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT);
    std::printf("playsound %lld\n", static_cast<long long>(trigger));
  }
  Sleep(700);
  PlaySoundW(nullptr, nullptr, 0);
  DeleteFileW(quiet.c_str());
  DeleteFileW(tone.c_str());
  std::fflush(stdout);
  return 0;
}

// Continuous playback with every core busy: a long sound, restarted by a press every second or so, as a
// host does on air. Prints what the engine saw: glitches, late wake-ups, and the fill it settled at.
int RunSoak(const std::wstring& dir, int seconds, int spinners, bool keepFull) {
  const std::wstring path = dir + L"soak.wav";
  WriteBytes(path, ToneWav(48000, 2, 440, 30));
  audio::testing::PlainBuffering(keepFull);
  if (!audio::Init(audio::kDefaultDevice, 48000, nullptr)) {
    std::printf("no output device\n");
    return 1;
  }
  audio::SetFirstFrameHook(&OnFirstFrame, nullptr);
  PrintStream("output stream");
  std::atomic<bool> stop{false};
  std::vector<std::thread> busy;
  const int cores =
      spinners >= 0 ? spinners : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  for (int i = 0; i < cores; ++i) {
    busy.emplace_back([&stop] {
      volatile uint64_t x = 0;
      while (!stop.load(std::memory_order_relaxed)) x = x * 6364136223846793005ull + 1442695040888963407ull;
    });
  }
  std::printf("%d busy threads, %d seconds%s\n", cores, seconds, keepFull ? ", buffered the plain way" : "");
  std::fflush(stdout);
  std::vector<double> queuedMs;
  uint32_t current = 0;
  const int64_t end = Now() + static_cast<int64_t>(seconds) * [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f.QuadPart;
  }();
  int presses = 0, nextReport = 60;
  const int64_t start = Now();
  while (Now() < end) {
    audio::ChannelStop(current);
    audio::StreamFree(current);
    gStartedHandle.store(0);
    current = audio::StreamCreateFile(path);
    audio::ChannelPlay(current, true);
    audio::ChannelSetAttribute(current, audio::kAttribVolume, 0.5f);
    ++presses;
    const int64_t asked = Now();
    while (gStartedHandle.load() != current && Ms(Now() - asked) < 1000) Sleep(1);
    if (gStartedHandle.load() == current) queuedMs.push_back(gQueuedAheadMs.load());
    Sleep(700 + (presses * 137) % 600);
    if (Ms(Now() - start) / 1000 >= nextReport) {
      nextReport += 60;
      const audio::OutputStats s = audio::GetOutputStats();
      std::printf("  %4.0f s: %llu glitches, %llu late wake-ups, target %.2f ms\n", Ms(Now() - start) / 1000,
                  static_cast<unsigned long long>(s.glitches), static_cast<unsigned long long>(s.lateWakeups),
                  1000.0 * s.targetFrames / s.rate);
      std::fflush(stdout);
    }
  }
  stop.store(true);
  for (auto& t : busy) t.join();
  std::printf("%d presses; audio queued ahead of a new sound p50 %.2f ms p99 %.2f ms max %.2f ms\n", presses,
              Percentile(queuedMs, 50), Percentile(queuedMs, 99), Percentile(queuedMs, 100));
  PrintStream("after the soak");
  audio::ChannelStop(current);
  audio::StreamFree(current);
  audio::Free();
  DeleteFileW(path.c_str());
  return 0;
}

// The engine calls of one click, timed on this thread.
double ClickMs(const std::wstring& path, uint32_t* stream) {
  const int64_t t0 = Now();
  audio::ChannelStop(*stream);
  audio::StreamFree(*stream);
  *stream = audio::StreamCreateFile(path);
  audio::ChannelPlay(*stream, true);
  audio::ChannelSetAttribute(*stream, audio::kAttribVolume, 1.0f);
  return Ms(Now() - t0);
}

DWORD WINAPI EndStallSoon(void*) {
  Sleep(300);
  audio::testing::StallFileOpens(false);
  return 0;
}

// A file on a share that stops answering: its open waits until the share comes back. The calls on the GUI
// thread wait with it (here for the 300 ms the stall lasts); a press on a worker leaves the GUI thread at
// once, however long the stall, and plays nothing.
void PrintStalledPath(const std::wstring& path) {
  audio::testing::StallFileOpens(true);
  HANDLE ender = CreateThread(nullptr, 0, &EndStallSoon, nullptr, 0, nullptr);
  uint32_t stream = 0;
  const double stalledMs = ClickMs(path, &stream);
  if (ender != nullptr) {
    WaitForSingleObject(ender, INFINITE);
    CloseHandle(ender);
  }
  audio::ChannelStop(stream);
  audio::StreamFree(stream);
  std::printf("file on a path that stalls for 300 ms, calls on the GUI thread: GUI thread blocked %6.2f ms\n",
              stalledMs);
  audio::testing::StallFileOpens(true);
  std::vector<double> ms;
  for (int i = 0; i < 20; ++i) {
    const int64_t t0 = Now();
    soundpad::PlayPress([path] { return path; });
    ms.push_back(Ms(Now() - t0));
    Sleep(20);
  }
  std::printf(
      "file on a path that stalls without end, opened on a worker (20 presses): GUI thread blocked\n"
      "  p50 %6.2f ms  p99 %6.2f ms  max %6.2f ms; opens waiting %d\n",
      Percentile(ms, 50), Percentile(ms, 99), Percentile(ms, 100), audio::testing::StalledFileOpenCount());
  audio::testing::StallFileOpens(false);
  soundpad::StopPlayback();
}

DWORD WINAPI OpenDefault(void*) {
  audio::Init(audio::kDefaultDevice, 44100, nullptr);
  return 0;
}

// A device open that hangs: the time each click keeps the calling thread meanwhile.
void PrintClicksWhileAnOpenHangs(const std::wstring& path) {
  audio::testing::HangInDriver(true, false);
  HANDLE opener = CreateThread(nullptr, 0, &OpenDefault, nullptr, 0, nullptr);
  for (int i = 0; i < 2000 && audio::testing::HangingInDriver() == 0; ++i) Sleep(5);
  std::vector<double> ms;
  uint32_t stream = 0;
  for (int i = 0; i < 200; ++i) {
    ms.push_back(ClickMs(path, &stream));
    Sleep(5);
  }
  std::printf("click while a device open hangs, engine calls   p50 %6.2f ms  p99 %6.2f ms  max %6.2f ms\n",
              Percentile(ms, 50), Percentile(ms, 99), Percentile(ms, 100));
  ms.clear();
  for (int i = 0; i < 200; ++i) {
    const int64_t t0 = Now();
    soundpad::PlayPress([path] { return path; });
    ms.push_back(Ms(Now() - t0));
    Sleep(5);
  }
  soundpad::StopPlayback();
  std::printf("click while a device open hangs, a press       p50 %6.2f ms  p99 %6.2f ms  max %6.2f ms\n",
              Percentile(ms, 50), Percentile(ms, 99), Percentile(ms, 100));
  const int64_t released = Now();
  audio::testing::HangNoMore();
  if (opener != nullptr) {
    WaitForSingleObject(opener, INFINITE);
    CloseHandle(opener);
  }
  std::printf("  the open that hung returned %.0f ms after the driver let go\n", Ms(Now() - released));
}

// A lost device that returns: from its return to the first frame of a click committed to it, clicking
// every 20 ms meanwhile.
void PrintFirstClickAfterReturn(const std::wstring& path) {
  audio::testing::LoseDevice();
  audio::testing::WaitForRenderPass();
  uint32_t stream = 0;
  gStartedHandle.store(0);
  const int64_t returned = Now();
  audio::testing::ReturnDevice();
  double heardMs = -1;
  while (Ms(Now() - returned) < 10000) {
    ClickMs(path, &stream);
    for (int i = 0; i < 4 && stream != 0; ++i) {
      if (gStartedHandle.load() == stream) break;
      Sleep(5);
    }
    if (stream != 0 && gStartedHandle.load() == stream) {
      heardMs = Ms(gStartedQpc.load() - returned);
      break;
    }
  }
  if (heardMs < 0) {
    std::printf("device return: no click reached the device within 10 s\n");
  } else {
    std::printf("device return -> first click's first frame committed  %.0f ms (reopens so far: %llu)\n",
                heardMs, static_cast<unsigned long long>(audio::DeviceReopenCount()));
  }
  audio::ChannelStop(stream);
  audio::StreamFree(stream);
}

int wmain(int argc, wchar_t** argv) {
  if (argc > 2 && std::wstring(argv[1]) == L"--soak") {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const int spinners = argc > 3 ? _wtoi(argv[3]) : -1;
    const bool keepFull = argc > 4 && std::wstring(argv[4]) == L"full";
    return RunSoak(temp, std::max(1, _wtoi(argv[2])), spinners, keepFull);
  }
  if (argc > 2 && std::wstring(argv[1]) == L"--onset") {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    return RunOnset(temp, std::max(1, _wtoi(argv[2])));
  }
  const int triggers = argc > 1 ? std::max(1, _wtoi(argv[1])) : 200;
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring dir =
      std::wstring(temp) + L"lanxi-audio-bench-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
  CreateDirectoryW(dir.c_str(), nullptr);
  std::wstring data = L"Z:" LANXI_SOURCE_DIR L"/tests/data/tone-440hz-mono.mp3";
  std::replace(data.begin(), data.end(), L'/', L'\\');
  const std::vector<uint8_t> mp3 = ReadBytes(data);
  const std::vector<uint8_t> wav = ToneWav(44100, 2, 880, 0.5);
  if (mp3.empty()) {
    std::printf("missing %ls\n", data.c_str());
    return 1;
  }

  // Memory: sixty different 5-second sounds loaded as sixty live streams, as a full sound pad would hold
  // them at most (the pad itself keeps one stream; the cache keeps the rest decoded).
  PrintMemory("before the engine");
  if (!audio::Init(audio::kDefaultDevice, 44100, nullptr)) {
    std::printf("no output device\n");
    return 1;
  }
  const std::wstring warm = dir + L"warm.mp3";
  WriteBytes(warm, mp3);
  audio::StreamFree(audio::StreamCreateFile(warm));  // Media Foundation's libraries count as the base
  DeleteFileW(warm.c_str());
  PrintMemory("engine open, MF loaded");
  std::vector<uint32_t> handles;
  const std::vector<uint8_t> five = ToneWav(44100, 2, 440, 5.0);
  for (int i = 0; i < 60; ++i) {
    const std::wstring path = dir + L"five" + std::to_wstring(i) + L".wav";
    WriteBytes(path, five);
    handles.push_back(audio::StreamCreateFile(path));
  }
  const auto loaded = std::count_if(handles.begin(), handles.end(), [](uint32_t h) { return h != 0; });
  std::printf("loaded %lld of 60 five-second sounds\n", static_cast<long long>(loaded));
  PrintMemory("sixty 5-second sounds loaded");
  audio::Free();
  PrintMemory("after Free (cache kept)");

  if (!audio::Init(audio::kDefaultDevice, 44100, nullptr)) return 1;

  audio::SetFirstFrameHook(&OnFirstFrame, nullptr);
  std::wstring name;
  audio::GetDeviceInfo(1, &name);
  std::printf("device 1: %ls; %d triggers per series\n", name.c_str(), triggers);
  PrintStream("output stream");

  const std::wstring cachedMp3 = dir + L"cached.mp3", cachedWav = dir + L"cached.wav";
  WriteBytes(cachedMp3, mp3);
  WriteBytes(cachedWav, wav);
  audio::StreamFree(audio::StreamCreateFile(cachedMp3));
  audio::StreamFree(audio::StreamCreateFile(cachedWav));
  // Before: the system's smallest buffer, kept full while a sound plays, as a plain WASAPI player does.
  audio::testing::PlainBuffering(true);
  audio::Init(audio::kDefaultDevice, 44100, nullptr);
  PrintStream("before: plain buffering");
  Print("before: plain buffering, cached WAV", Trigger({cachedWav}, triggers));
  audio::testing::PlainBuffering(false);
  audio::Init(audio::kDefaultDevice, 44100, nullptr);
  audio::StreamFree(audio::StreamCreateFile(cachedMp3));
  audio::StreamFree(audio::StreamCreateFile(cachedWav));
  PrintStream("after: short target");
  // Each series twice: the engine's calls made on the calling thread, as a click made them before, then the
  // press as the sound pad makes it now, opened on a worker.
  Print("cached MP3 (0.5 s, 44.1 kHz), calls on the GUI thread", Trigger({cachedMp3}, triggers));
  Print("cached MP3 (0.5 s, 44.1 kHz), opened on a worker", Press({cachedMp3}, triggers));
  Print("cached WAV (0.5 s, 44.1 kHz), calls on the GUI thread", Trigger({cachedWav}, triggers));
  Print("cached WAV (0.5 s, 44.1 kHz), opened on a worker", Press({cachedWav}, triggers));

  // 音量均衡: the same presses with the switch off and on, side by side (a measured sound, and sounds not
  // decoded yet, whose loudness is not known: they must start as soon).
  {
    soundpad::UseLoudnessFileForTesting(dir + L"loudness.txt");
    soundpad::StartLoudnessMemory(false);
    audio::MeasureFile(cachedWav, nullptr);
    std::vector<std::wstring> freshOff, freshOn;
    for (int i = 0; i < triggers; ++i) {
      freshOff.push_back(dir + L"level-off" + std::to_wstring(i) + L".wav");
      WriteBytes(freshOff.back(), wav);
      freshOn.push_back(dir + L"level-on" + std::to_wstring(i) + L".wav");
      WriteBytes(freshOn.back(), wav);
    }
    for (const bool on : {false, true}) {
      soundpad::SetLevellingOn(on);
      gLevelling = on;
      Print(on ? "levelling on: cached WAV, measured" : "levelling off: cached WAV",
            Trigger({cachedWav}, triggers));
      Print(on ? "levelling on: not yet decoded WAV" : "levelling off: not yet decoded WAV",
            Trigger(on ? freshOn : freshOff, triggers));
    }
    soundpad::SetLevellingOn(false);
    gLevelling = false;
    for (const auto& path : freshOff) DeleteFileW(path.c_str());
    for (const auto& path : freshOn) DeleteFileW(path.c_str());
    DeleteFileW((dir + L"loudness.txt").c_str());
  }

  std::vector<std::wstring> freshMp3, freshWav;
  for (int i = 0; i < triggers; ++i) {
    freshMp3.push_back(dir + L"fresh" + std::to_wstring(i) + L".mp3");
    WriteBytes(freshMp3.back(), mp3);
    freshWav.push_back(dir + L"fresh" + std::to_wstring(i) + L".wav");
    WriteBytes(freshWav.back(), wav);
  }
  Print("not yet decoded MP3 (Media Fdn.), calls on the GUI thread", Trigger(freshMp3, triggers));
  Print("not yet decoded WAV (own reader), calls on the GUI thread", Trigger(freshWav, triggers));
  for (const auto& p : freshMp3) TouchFile(p);
  for (const auto& p : freshWav) TouchFile(p);
  Print("not yet decoded MP3 (Media Fdn.), opened on a worker", Press(freshMp3, triggers));
  Print("not yet decoded WAV (own reader), opened on a worker", Press(freshWav, triggers));

  // Long files, made new to the cache before every press. The 0.5 s fixture is copied end to end.
  const int longTriggers = std::max(1, triggers / 5);
  const std::wstring mp3Short = dir + L"three-seconds.mp3", mp3Long = dir + L"ten-minutes.mp3",
                     wavLong = dir + L"ten-minutes.wav";
  WriteBytes(mp3Short, LongMp3(mp3, 0.5, 3));
  WriteBytes(mp3Long, LongMp3(mp3, 0.5, 600));
  WriteBytes(wavLong, ToneWav(44100, 2, 440, 600));
  Print("not yet decoded 3 s MP3", Trigger({mp3Short}, longTriggers, BeforePress::kTouchFile));
  Print("not yet decoded 10-minute MP3, calls on the GUI thread",
        Trigger({mp3Long}, longTriggers, BeforePress::kTouchFile));
  Print("not yet decoded 10-minute MP3, opened on a worker",
        Press({mp3Long}, longTriggers, BeforePress::kTouchFile));
  Print("not yet decoded 10-minute WAV, calls on the GUI thread",
        Trigger({wavLong}, longTriggers, BeforePress::kTouchFile));
  Print("not yet decoded 10-minute WAV, opened on a worker",
        Press({wavLong}, longTriggers, BeforePress::kTouchFile));
  PrintStalledPath(cachedWav);
  Print("cached, right after a working-set trim",
        Trigger({cachedWav}, longTriggers, BeforePress::kTrimWorkingSet));

  PrintStream("after the series");

  // A device that went away: every press still creates and frees a stream.
  audio::testing::LoseDevice();
  audio::testing::WaitForRenderPass();
  PrintMemory("device lost, before 200 clicks");
  const Series lost = Trigger({cachedWav, mp3Short}, 200, BeforePress::kNothing, 0);
  std::printf("lost device: %d of 200 clicks heard (none expected)\n", 200 - lost.missed);
  PrintMemory("device lost, after 200 clicks");
  std::printf("streams alive after 200 clicks on the lost device: %lld\n",
              static_cast<long long>(audio::LiveStreamCount()));
  audio::Init(audio::kDefaultDevice, 44100, nullptr);
  PrintFirstClickAfterReturn(cachedWav);
  audio::Free();
  PrintClicksWhileAnOpenHangs(cachedWav);
  audio::Free();
  for (const auto& p : {mp3Short, mp3Long, wavLong}) DeleteFileW(p.c_str());

  for (const auto& p : freshMp3) DeleteFileW(p.c_str());
  for (const auto& p : freshWav) DeleteFileW(p.c_str());
  for (int i = 0; i < 60; ++i) DeleteFileW((dir + L"five" + std::to_wstring(i) + L".wav").c_str());
  DeleteFileW(cachedMp3.c_str());
  DeleteFileW(cachedWav.c_str());
  RemoveDirectoryW(dir.c_str());
  return 0;
}
