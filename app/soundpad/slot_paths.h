#pragma once
// Where each sound slot's file lives. "路径.ini" holds a full path per slot; at every start the folder part is
// re-based onto the current program folder so that a moved program folder keeps all its sounds.
#include <string>
#include <string_view>

namespace soundpad {

inline constexpr int kSlotCount = 60;

// The value key N of "路径.ini" gets at start-up: programDir + "\mp3\" + the text after the last backslash
// of the stored value (the whole value when it has none). All texts are GBK bytes.
std::string NormaliseSlotPath(std::string_view storedValue, std::string_view programDir);

// The path the naming window stores for a slot named `name`: programDir + "\mp3\" + name + ".mp3".
std::string NamedSlotPath(std::string_view programDir, std::string_view name);

}  // namespace soundpad
