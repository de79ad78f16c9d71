// What a long file costs: a 60-minute file played through the engine on the default output, how soon its
// first frame is heard (from the press to the device buffer that holds it, as audio_latency measures it)
// and the memory the process holds while it plays; then the same file played by a voice rendered as fast
// as the decoder goes, at 48 and 192 kHz, with the memory the sound holds printed at marks along its hour.
//
//   long_sound.exe [presses]     (default 5)
//
// The file is 60 minutes of 8 kHz mono WAVE (58 MB on disk); every press decodes it anew, since a sound
// too long to keep whole is never taken from the cache.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "audio/audio_engine.h"
#include "bench/bench_timing.h"
#include "audio/sound_cache.h"
#include "audio/sound_loader.h"
#include "audio/voice.h"
#include "tests/support/tone_wav.h"

namespace {

constexpr int kMinutes = 60;

std::atomic<uint32_t> gStartedHandle{0};
std::atomic<int64_t> gStartedQpc{0};

void OnFirstFrame(uint32_t handle, int64_t qpc, double, void*) {
  gStartedQpc.store(qpc);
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

double CommittedMb() {
  PROCESS_MEMORY_COUNTERS_EX counters = {};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                       sizeof counters);
  return counters.PagefileUsage / 1048576.0;
}

double Mb(uint64_t bytes) { return static_cast<double>(bytes) / 1048576.0; }

// Presses on the default output: stop and free the last stream, create, play, set the volume, as a button
// does; the first frame is waited for, then the sound plays on for a few seconds while the memory is read.
void PlayOnTheDevice(const std::wstring& path, int presses) {
  if (!audio::Init(audio::kDefaultDevice, 48000, nullptr)) {
    std::printf("no output device: the device part is left out\n");
    return;
  }
  audio::SetFirstFrameHook(&OnFirstFrame, nullptr);
  std::printf("device at %u Hz, before the first press: committed %.1f MB\n", audio::GetOutputStats().rate,
              CommittedMb());
  std::vector<double> firstFrameMs, createMs;
  uint32_t stream = 0;
  for (int i = 0; i < presses; ++i) {
    audio::ChannelStop(stream);
    audio::StreamFree(stream);
    gStartedHandle.store(0);
    const int64_t pressed = Now();
    stream = audio::StreamCreateFile(path);
    const int64_t created = Now();
    audio::ChannelPlay(stream, true);
    audio::ChannelSetAttribute(stream, audio::kAttribVolume, 0.2f);
    if (stream == 0) {
      std::printf("the file did not open\n");
      break;
    }
    for (int wait = 0; wait < 2000 && gStartedHandle.load() != stream; ++wait) Sleep(1);
    if (gStartedHandle.load() != stream) {
      std::printf("press %d: no first frame within 2 s\n", i + 1);
      continue;
    }
    firstFrameMs.push_back(Ms(gStartedQpc.load() - pressed));
    createMs.push_back(Ms(created - pressed));
    for (int second = 1; second <= 4; ++second) {
      Sleep(1000);
      std::printf("press %d, %d s into the hour: committed %.1f MB\n", i + 1, second, CommittedMb());
    }
  }
  audio::ChannelStop(stream);
  audio::StreamFree(stream);
  audio::Free();
  if (firstFrameMs.empty()) return;
  std::printf(
      "first frame of the %d-minute file: median %.1f ms, worst %.1f ms (%zu presses); "
      "StreamCreateFile median %.1f ms\n",
      kMinutes, bench::Percentile(firstFrameMs, 50), bench::Percentile(firstFrameMs, 100),
      firstFrameMs.size(), bench::Percentile(createMs, 50));
  std::printf("after Free: committed %.1f MB\n", CommittedMb());
}

// The hour played by a voice rendered without waiting for a device: the memory the sound holds, and the
// process's, at marks along the way; a restart at 30 minutes plays from the first frame again.
void PlayFast(const std::wstring& path, uint32_t rate) {
  static auto* cache = new audio::SoundCache;
  static auto* lock = new std::mutex;
  const int64_t pressed = Now();
  auto sound = audio::StartSound(path, rate, *cache, *lock);
  if (!sound) {
    std::printf("%u Hz: the file did not open\n", rate);
    return;
  }
  std::printf("%u Hz: first frames ready after %.1f ms; committed %.1f MB\n", rate, Ms(Now() - pressed),
              CommittedMb());
  auto voice = std::make_shared<audio::Voice>(1, sound);
  audio::VoiceList voices = {voice};
  audio::RequestPlay(*voice, true);
  const uint64_t total = uint64_t{rate} * 60 * kMinutes;
  std::vector<float> out(rate / 10 * 2);
  const int marks[] = {1, 5, 9, 10, 11, 12, 15, 30, 45, 59};
  size_t nextMark = 0;
  uint64_t mostPastTheMark = 0, most = 0;
  const uint64_t wholeLimit = audio::MaxFramesAt(rate);
  const int64_t start = Now();
  while (voice->position < total) {
    const uint64_t before = voice->position;
    audio::RenderVoices(voices, out.data(), out.size() / 2, 2, nullptr);
    const uint64_t bytes = sound->Bytes();
    most = std::max(most, bytes);
    if (voice->position > wholeLimit + uint64_t{rate} * 30)
      mostPastTheMark = std::max(mostPastTheMark, bytes);
    if (nextMark < std::size(marks) && voice->position >= uint64_t{rate} * 60 * marks[nextMark]) {
      std::printf("  %2d:00  sound holds %6.1f MB (%zu blocks)  committed %6.1f MB\n", marks[nextMark],
                  Mb(bytes), sound->BlocksHeld(), CommittedMb());
      ++nextMark;
    }
    if (voice->position == before) {
      if (sound->Complete() && voice->position >= sound->Frames()) break;
      if (sound->WaitForFrames(voice->position + 1) > voice->position) Sleep(1);
    }
  }
  const double seconds = Ms(Now() - start) / 1000;
  std::printf("  played %.1f of %d minutes in %.1f s; most held %.1f MB, past the kept-whole mark %.1f MB\n",
              static_cast<double>(voice->position) / rate / 60, kMinutes, seconds, Mb(most),
              Mb(mostPastTheMark));
  voices.clear();
  voice.reset();
  sound.reset();
  for (int i = 0; i < 2000 && audio::RunningDecodeThreads() > 0; ++i) Sleep(5);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const int presses = argc > 1 ? std::max(1, _wtoi(argv[1])) : 5;
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring path =
      std::wstring(temp) + L"lanxi-hour-" + std::to_wstring(GetCurrentProcessId()) + L".wav";
  {
    const std::vector<uint8_t> bytes = test_support::ToneWav(8000, 1, 440, 60.0 * kMinutes, 8000);
    std::ofstream file(path.c_str(), std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::printf("%d-minute file written; committed %.1f MB\n", kMinutes, CommittedMb());
  PlayOnTheDevice(path, presses);
  PlayFast(path, 48000);
  PlayFast(path, 192000);
  DeleteFileW(path.c_str());
  return 0;
}
