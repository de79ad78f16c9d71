#pragma once
// 音量均衡's memory: the switch in force, and the measured loudness of every sound the board has decoded,
// heard from the audio engine's decoders and kept in "data\响度.txt" (loudness_records.h), so a press never
// waits for a measurement: a sound not measured yet plays as it is and is measured for next time.
// The file is written only while the switch is on, so that with it off the data folder stays as it was.
#include <cstdint>
#include <optional>
#include <string>

#include "audio/file_stamp.h"
#include "audio/loudness_meter.h"
#include "platform/form.h"

namespace soundpad {

// Start-up, before the first decode: reads the kept file and hears the engine's measurements from now on.
// `switchedOn` is the saved switch.
void StartLoudnessMemory(bool switchedOn);

// The switch in force; turning it on writes what is known (any thread may read it).
bool LevellingOn();
void SetLevellingOn(bool on);

// What is known of the file (any thread).
std::optional<audio::Loudness> KnownLoudness(const audio::FileStamp& file);
// The same for the sound file at `path` (a slot's, see SlotSoundPath): its size and write time are looked up
// now.
std::optional<audio::Loudness> KnownLoudnessOfPath(const std::wstring& path);

// The gain a stream just made is to play at: with the switch on, its sound's levelling gain when its
// loudness is known; 1 otherwise. Asks the engine only, never the disk.
float PressGain(uint32_t stream);

// Runs on the GUI thread of `window` (posted there) after new measurements came, at most one waiting at a
// time.
void SetLoudnessLearnedHook(form::Form& window, void (*hook)());

// For tests: where the kept file is (default: data\响度.txt beside the program), read again from there.
void UseLoudnessFileForTesting(const std::wstring& path);

}  // namespace soundpad
