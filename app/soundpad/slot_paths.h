#pragma once
// Where each sound slot's file lives. "路径.ini" holds a full path per slot; at every start the folder part
// is re-based onto the current program folder so that a moved program folder keeps all its sounds, and a
// play looks only at the file name part, always inside the sound folder: whatever a hand-edited or foreign
// "路径.ini" holds, a slot never reads a file outside "mp3\".
#include <string>
#include <string_view>

namespace soundpad {

inline constexpr int kSlotCount = 60;

// The value key N of "路径.ini" gets at start-up: programDir + "\mp3\" + SlotSoundFileName(storedValue).
// All texts are GBK bytes.
std::string NormaliseSlotPath(std::string_view storedValue, std::string_view programDir);

// The file name part of a stored slot path, GBK bytes: the text after its last "\", "/" or ":" (each found
// as a character of its own, never as the second byte of a two-byte character), the whole value when it has
// none. Empty when the slot has no sound: a slot never given one holds the bare "mp3" folder or nothing at
// all, and a name the system would not take as a file inside the folder (only dots and blanks, which name
// the folder or its parent; a device name such as "CON" or "nul.mp3") counts as none.
std::string_view SlotSoundFileName(std::string_view storedPath);

// The path the naming window stores for a slot named `name`: programDir + "\mp3\" + name + ".mp3".
std::string NamedSlotPath(std::string_view programDir, std::string_view name);

}  // namespace soundpad
