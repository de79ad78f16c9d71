#pragma once
// The program refuses to run twice: it looks for its own executable name in the list of running processes.
#include <string>
#include <vector>

namespace soundpad {

// True when another copy runs: the first entry of the process list is skipped (it is the system's idle
// process), and the program counts itself, so two or more entries equal to ownName (file name with
// extension, compared exactly, case-sensitive) mean a second copy.
bool AnotherCopyRuns(const std::vector<std::wstring>& processNames, const std::wstring& ownName);

}  // namespace soundpad
