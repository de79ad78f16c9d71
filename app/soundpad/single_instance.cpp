/*
 * Counts name matches from index 1 on, so an empty list or a single match gives false.
 */
#include "app/soundpad/single_instance.h"

namespace soundpad {

bool AnotherCopyRuns(const std::vector<std::wstring>& processNames, const std::wstring& ownName) {
  int count = 0;
  for (std::size_t i = 1; i < processNames.size(); ++i) {
    if (processNames[i] == ownName) ++count;
  }
  return count >= 2;
}

}  // namespace soundpad
