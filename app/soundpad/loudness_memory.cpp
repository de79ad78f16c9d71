#include "app/soundpad/loudness_memory.h"

#include <windows.h>

#include <atomic>
#include <mutex>

#include "app/soundpad/loudness_gain.h"
#include "app/soundpad/loudness_records.h"
#include "app/base/program_folder.h"
#include "app/soundpad/texts.h"
#include "audio/audio_engine.h"
#include "platform/file_access.h"
#include "platform/text_encoding.h"

namespace soundpad {
namespace {

// A few hundred lines at most; anything bigger is not this program's file.
constexpr size_t kMostFileBytes = 1 << 20;

struct Memory {
  std::mutex lock;
  LoudnessRecords records;
  std::wstring file;
  bool loaded = false;
  std::mutex saveLock;  // one write at a time, in the order of the changes
  uint64_t changes = 0;
  uint64_t saved = 0;
};

Memory& TheMemory() {
  static Memory* memory = new Memory;  // told from decoder threads that may outlive static destruction
  return *memory;
}

std::atomic<bool> gOn{false};
std::atomic<bool> gLearnedPosted{false};
std::atomic<void (*)()> gLearnedHook{nullptr};
std::atomic<form::Form*> gLearnedWindow{nullptr};

std::wstring DefaultFile() { return base::ProgramPath(text::kLoudnessFile); }

void Load(Memory& m) {
  std::string text;
  const std::wstring file = m.file.empty() ? DefaultFile() : m.file;
  LoudnessRecords records;
  if (platform::ReadWholeFile(file, kMostFileBytes, text) == platform::FileReadStatus::kRead)
    records = LoudnessRecords::Parse(text);
  std::lock_guard<std::mutex> guard(m.lock);
  m.file = file;
  m.records = std::move(records);
  m.loaded = true;
}

// Writes what is known, unless a later write has done so already. A file that cannot be written is not
// told: it is a record of measurements that are made again.
void Save(Memory& m) {
  std::lock_guard<std::mutex> saving(m.saveLock);
  std::string text;
  std::wstring file;
  uint64_t changes;
  {
    std::lock_guard<std::mutex> guard(m.lock);
    if (m.saved == m.changes) return;
    changes = m.changes;
    text = m.records.Format();
    file = m.file;
  }
  platform::ReplaceWholeFile(file, text);
  std::lock_guard<std::mutex> guard(m.lock);
  m.saved = changes;
}

void TellLearned() {
  void (*hook)() = gLearnedHook.load();
  // The window is stored before the hook, so a hook seen has its window.
  form::Form* window = gLearnedWindow.load();
  if (hook == nullptr || window == nullptr || gLearnedPosted.exchange(true)) return;
  window->Post([] {
    gLearnedPosted.store(false);
    if (void (*h)() = gLearnedHook.load()) h();
  });
}

// On a decoder thread.
void OnMeasured(const audio::FileStamp& file, const audio::Loudness& loudness, void*) {
  Memory& m = TheMemory();
  bool changed;
  {
    std::lock_guard<std::mutex> guard(m.lock);
    changed = m.records.Put({platform::ToGbk(file.path), file.size, file.writeTime, loudness});
    if (changed) ++m.changes;
  }
  if (!changed) return;
  if (gOn.load()) Save(m);
  TellLearned();
}

}  // namespace

void StartLoudnessMemory(bool switchedOn) {
  gOn.store(switchedOn);
  Load(TheMemory());
  audio::SetLoudnessHook(&OnMeasured, nullptr);
}

bool LevellingOn() { return gOn.load(); }

void SetLevellingOn(bool on) {
  gOn.store(on);
  if (on) Save(TheMemory());
}

std::optional<audio::Loudness> KnownLoudness(const audio::FileStamp& file) {
  Memory& m = TheMemory();
  const std::string path = platform::ToGbk(file.path);
  std::lock_guard<std::mutex> guard(m.lock);
  return m.records.Find(path, file.size, file.writeTime);
}

std::optional<audio::Loudness> KnownLoudnessOfPath(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (path.empty() || !GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return std::nullopt;
  audio::FileStamp file{
      path, (uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow,
      (uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32) | data.ftLastWriteTime.dwLowDateTime};
  return KnownLoudness(file);
}

float PressGain(uint32_t stream) {
  if (!gOn.load()) return 1.0f;
  audio::FileStamp file;
  if (!audio::StreamFile(stream, &file)) return 1.0f;
  const std::optional<audio::Loudness> loudness = KnownLoudness(file);
  return loudness ? LevellingGain(*loudness) : 1.0f;
}

void SetLoudnessLearnedHook(form::Form& window, void (*hook)()) {
  gLearnedWindow.store(&window);
  gLearnedHook.store(hook);
}

void UseLoudnessFileForTesting(const std::wstring& path) {
  Memory& m = TheMemory();
  {
    std::lock_guard<std::mutex> guard(m.lock);
    m.file = path;
  }
  Load(m);
}

}  // namespace soundpad
