#pragma once
// The file a slot plays: the file name part of its "路径.ini" value, in the sound folder of this program
// folder. The folder part of the stored value is never used: the file holds GBK text, which cannot spell
// every folder name (a program under "…\Zoë\"), and start-up re-bases it anyway.
#include <string>
#include <string_view>

namespace soundpad {

// ProgramDir + "\mp3\" + SlotSoundFileName(storedPath), as UTF-16; empty when the slot has no sound.
std::wstring SlotSoundPath(std::string_view storedPath);

}  // namespace soundpad
