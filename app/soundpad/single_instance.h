#pragma once
// The program refuses to run twice. Each copy holds a named kernel object for as long as its process lives;
// a copy that finds the object already there is the second one. The system closes a process's handles when
// it ends, however it ends, so a copy that crashed or was killed never stands in the way of the next start.
#include <string>
#include <string_view>

namespace soundpad {

// The name of the object that copies started from an executable called `exeFileName` (file name with
// extension, no folder) share within the user's session. Copies under another file name do not meet, and
// the name is compared exactly, so it is case-sensitive as the file name stands.
std::wstring SingleInstanceName(std::wstring_view exeFileName);

}  // namespace soundpad
