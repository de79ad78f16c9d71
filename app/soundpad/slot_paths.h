#pragma once
// Where each sound slot's file lives. "路径.ini" holds a full path per slot; at every start the folder part
// is re-based onto the current program folder so that a moved program folder keeps all its sounds.
#include <string>
#include <string_view>

namespace soundpad {

inline constexpr int kSlotCount = 60;

// The value key N of "路径.ini" gets at start-up: programDir + "\mp3\" + the text after the last backslash
// of the stored value (the whole value when it has none). All texts are GBK bytes.
std::string NormaliseSlotPath(std::string_view storedValue, std::string_view programDir);

// The file name part of a stored slot path (the text after its last backslash, the whole value when it has
// none), GBK bytes. Empty when the slot has no sound: a slot never given one holds the bare "mp3" folder
// (re-based at start-up) or nothing at all.
std::string_view SlotSoundFileName(std::string_view storedPath);

// The path the naming window stores for a slot named `name`: programDir + "\mp3\" + name + ".mp3".
std::string NamedSlotPath(std::string_view programDir, std::string_view name);

}  // namespace soundpad
