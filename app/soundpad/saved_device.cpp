#include "app/soundpad/saved_device.h"

#include <algorithm>
#include <climits>

namespace soundpad {
namespace {

int IndexOf(const std::vector<std::wstring>& itemIds, const std::wstring& id) {
  // Items may have empty ids too, so an empty id must not match one.
  if (id.empty()) return -1;
  const auto found = std::find(itemIds.begin(), itemIds.end(), id);
  return found == itemIds.end() ? -1 : static_cast<int>(found - itemIds.begin());
}

}  // namespace

int SavedDeviceNumber(std::string_view text) {
  int number = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    const int digit = c - '0';
    if (number > (INT_MAX - digit) / 10) return INT_MAX;
    number = number * 10 + digit;
  }
  return number;
}

DeviceToOpen ChooseSavedDevice(bool numberSaved, int savedNumber, const std::wstring& savedId,
                               const std::vector<std::wstring>& itemIds, const std::wstring& defaultId) {
  if (!numberSaved) return {-1, 0};
  // Numbers come from SavedDeviceNumber and are never negative; one that is anyway counts as the silent
  // device rather than reaching the arithmetic below.
  savedNumber = std::max(savedNumber, 0);
  if (savedId.empty()) return {savedNumber, savedNumber - 1};
  const int count = static_cast<int>(itemIds.size());
  if (savedNumber >= 1 && savedNumber <= count && itemIds[savedNumber - 1] == savedId)
    return {savedNumber, savedNumber - 1};
  const int moved = IndexOf(itemIds, savedId);
  if (moved >= 0) return {moved + 1, moved};
  // The device saved is not there today: the default output plays, and its item shows it.
  const int fallback = IndexOf(itemIds, defaultId);
  return {-1, fallback >= 0 ? fallback : 0};
}

}  // namespace soundpad
